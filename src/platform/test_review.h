// A scripted review service for tests: requests and launches wait until the
// test finishes them, and every client, request and launch is counted.
#pragma once

#include <deque>
#include <memory>

#include "platform/review.h"

namespace zubo {

class ScriptedReview final : public ReviewService {
public:
    // Owned jointly by the service and its clients, so a client that outlives the service still
    // has valid queues. Requests from different clients join one queue and finish in the order
    // they were made.
    struct Shared {
        std::deque<std::shared_ptr<ReviewFlowRequest>> requests;
        std::deque<AsyncHandle> launches;
        int requestCount = 0;
        int launchCount = 0;
        int tokens = 0;
    };

    std::shared_ptr<ReviewClient> createClient() override {
        ++clients;
        return std::make_shared<Client>(shared);
    }

    // Completes the oldest waiting request: error 0 gives a token.
    bool finishRequest(int error = 0) {
        if (shared->requests.empty()) return false;
        // This is the same object the client handed to its caller, so filling it in here is how
        // the caller sees the result.
        auto r = shared->requests.front();
        shared->requests.pop_front();
        r->error = error;
        // Only successes use up a number: a success, a failure and a success give tokens 1, none
        // and 2.
        if (error == 0) r->token = std::make_shared<ReviewFlowToken>(ReviewFlowToken{++shared->tokens});
        r->succeeded = error == 0;
        // Set last, when error, token and succeeded already hold the outcome.
        r->done = true;
        return true;
    }
    // Finishes the oldest waiting launch, always as a success; returns false when none waits.
    bool finishLaunch() {
        if (shared->launches.empty()) return false;
        auto l = shared->launches.front();
        shared->launches.pop_front();
        l->succeeded = true;
        l->done = true;
        return true;
    }

    int clients = 0;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

private:
    class Client final : public ReviewClient {
    public:
        explicit Client(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
        std::shared_ptr<ReviewFlowRequest> requestReviewFlow() override {
            ++s_->requestCount;
            auto r = std::make_shared<ReviewFlowRequest>();
            s_->requests.push_back(r);
            return r;
        }
        // The token is ignored, so a launch is counted and queued whatever is passed, null
        // included.
        AsyncHandle launchReviewFlow(std::shared_ptr<const ReviewFlowToken>) override {
            ++s_->launchCount;
            auto l = std::make_shared<AsyncOperation>();
            s_->launches.push_back(l);
            return l;
        }

    private:
        std::shared_ptr<Shared> s_;
    };
};

}  // namespace zubo
