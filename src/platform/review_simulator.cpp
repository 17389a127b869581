/*
 * Plays the store's side of a review flow on the host's clock. A client queues a request in the
 * shared State, advance() counts it down and completes it with a token, and a launch with that
 * token parks its operation as the open dialog until rate(), dismiss() or the destructor finishes
 * it. The simulator owns the State and clients hold it weakly, so a client may outlive the
 * simulator.
 */
#include "platform/review_simulator.h"

#include <functional>
#include <utility>
#include <vector>

namespace zubo {

struct ReviewSimulator::State {
    Options options;
    bool failRequests = false;
    int rating = 0;
    int tokens = 0;
    AsyncHandle dialog;  // the launch waiting for the player

    struct Timed {
        double remaining;
        std::function<void()> run;
    };
    std::vector<Timed> pending;
};

namespace {

// The result is set before `done`, so whoever sees `done` also finds the result.
void finish(const AsyncHandle& op, bool ok) {
    op->succeeded = ok;
    op->done = true;
}

class SimClient final : public ReviewClient {
public:
    explicit SimClient(std::weak_ptr<ReviewSimulator::State> state) : state_(std::move(state)) {}

    std::shared_ptr<ReviewFlowRequest> requestReviewFlow() override {
        auto op = std::make_shared<ReviewFlowRequest>();
        auto st = state_.lock();
        if (!st) {
            op->error = -1;
            finish(op, false);
            return op;
        }
        // The callback is stored inside State, so a strong pointer here would form a cycle and
        // State would never be freed.
        std::weak_ptr<ReviewSimulator::State> weak = st;
        st->pending.push_back({st->options.requestSeconds, [weak, op] {
                                   auto s = weak.lock();
                                   // The failure switch is read on completion, so changing it also
                                   // affects requests already waiting.
                                   if (!s || s->failRequests) {
                                       op->error = -100;  // the store's internal error
                                       finish(op, false);
                                       return;
                                   }
                                   op->token = std::make_shared<ReviewFlowToken>(ReviewFlowToken{++s->tokens});
                                   finish(op, true);
                               }});
        return op;
    }

    AsyncHandle launchReviewFlow(std::shared_ptr<const ReviewFlowToken> token) override {
        auto op = std::make_shared<AsyncOperation>();
        auto st = state_.lock();
        // Like a store: no dialog without a token, while one shows, or once rated.
        if (!st || !token || st->dialog || st->rating > 0) {
            finish(op, true);
            return op;
        }
        st->dialog = op;
        return op;
    }

private:
    std::weak_ptr<ReviewSimulator::State> state_;
};

}  // namespace

ReviewSimulator::ReviewSimulator(Options options) : state_(std::make_shared<State>()) { state_->options = options; }
ReviewSimulator::~ReviewSimulator() {
    if (state_->dialog) finish(state_->dialog, true);
}

std::shared_ptr<ReviewClient> ReviewSimulator::createClient() { return std::make_shared<SimClient>(state_); }

void ReviewSimulator::advance(double realSeconds) {
    // Callbacks run after the loop, so one that queued another request could not invalidate `it`.
    std::vector<std::function<void()>> due;
    auto& p = state_->pending;
    for (auto it = p.begin(); it != p.end();) {
        // With 0.3 s to wait and 0.25 s frames, 0.05 remains after the first call and the second
        // completes the request.
        it->remaining -= realSeconds;
        if (it->remaining <= 0) {
            due.push_back(std::move(it->run));
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : due) f();
}

void ReviewSimulator::setFailRequests(bool fail) { state_->failRequests = fail; }
bool ReviewSimulator::dialogShowing() const { return state_->dialog != nullptr; }

void ReviewSimulator::rate(int stars) {
    if (!state_->dialog || stars < 1 || stars > 5) return;
    state_->rating = stars;
    finish(state_->dialog, true);
    state_->dialog.reset();
}

// Leaves the rating at 0, so a later launch can show the dialog again.
void ReviewSimulator::dismiss() {
    if (!state_->dialog) return;
    finish(state_->dialog, true);
    state_->dialog.reset();
}

int ReviewSimulator::rating() const { return state_->rating; }

}  // namespace zubo
