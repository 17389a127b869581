/*
 * Plays the consent service without a thread: requests put callbacks in a queue of timers, and
 * advance() counts them down and runs those that are due. An information update has to succeed
 * before either form opens; answer() then saves the choice, closes the form and queues the
 * callback kept with it. An answer read by the constructor counts at once, even before an update.
 * All of this lives in one shared State, which advance() keeps alive while callbacks run.
 */
#include "platform/consent_simulator.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace zubo {

struct ConsentSimulator::State {
    std::string path;
    Log* log = nullptr;
    Options options;
    bool updated = false;
    bool failUpdates = false;
    Answer answer = Answer::None;
    Form form = Form::None;
    // Held while a form is open; answer() takes it out and queues it.
    Done onDismissed;

    struct Timed {
        // Real seconds left, counted down by advance().
        double remaining;
        std::function<void()> run;
    };
    std::vector<Timed> pending;

    // Nothing runs inside post(): even a delay of 0 waits for a later advance(), so callers do not
    // get their callback before their own call has returned.
    void post(double after, std::function<void()> f) { pending.push_back({after, std::move(f)}); }
};

namespace {

const char* const kPersonalised = "personalised";
const char* const kNonPersonalised = "non-personalised";

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Blank lines and outer spaces are ignored, so "  consent=personalised" is accepted. A second
// non-blank line leaves a newline inside the trimmed text and makes the file count as damaged.
ConsentSimulator::Answer readAnswer(const std::string& path, Log& log) {
    using Answer = ConsentSimulator::Answer;
    if (path.empty()) return Answer::None;
    std::ifstream in(path);
    if (!in) return Answer::None;  // never answered
    std::string line, content;
    while (std::getline(in, line))
        if (!trim(line).empty()) content += trim(line) + "\n";
    const std::string text = trim(content);
    const auto eq = text.find('=');
    if (eq != std::string::npos && trim(text.substr(0, eq)) == "consent" && text.find('\n') == std::string::npos) {
        const std::string value = trim(text.substr(eq + 1));
        if (value == kPersonalised) return Answer::Personalised;
        if (value == kNonPersonalised) return Answer::NonPersonalised;
    }
    // Closed before the rename, since some platforms refuse to rename an open file.
    in.close();
    const std::string aside = path + ".damaged";
    std::rename(path.c_str(), aside.c_str());
    log.error(path + ": expected one line \"consent = personalised\" or \"consent = non-personalised\"; moved to " +
              aside + " and the player will be asked again");
    return Answer::None;
}

// Writes a temporary file and renames it over the real one, so a failed write leaves the previous
// answer file untouched.
void writeAnswer(const std::string& path, ConsentSimulator::Answer answer, Log& log) {
    if (path.empty()) return;
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "consent = "
            << (answer == ConsentSimulator::Answer::Personalised ? kPersonalised : kNonPersonalised) << "\n";
        // Buffered data may fail only when it is flushed, so the stream is tested after this. The
        // inner scope then closes the file before the rename.
        out.flush();
        if (!out) {
            log.error(tmp + ": the consent answer could not be written; it holds for this run only");
            return;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        log.error(path + ": the consent answer could not be saved; it holds for this run only");
}

}  // namespace

ConsentSimulator::ConsentSimulator(std::string answerFile, Log& log, Options options)
    : state_(std::make_shared<State>()) {
    state_->path = std::move(answerFile);
    state_->log = &log;
    state_->options = options;
    state_->answer = readAnswer(state_->path, log);
}

ConsentSimulator::~ConsentSimulator() = default;

void ConsentSimulator::requestInfoUpdate(Done done) {
    // The callback is stored inside State, so a shared pointer here would make State own itself
    // and never be freed.
    std::weak_ptr<State> weak = state_;
    state_->post(state_->options.updateSeconds, [weak, done = std::move(done)] {
        auto st = weak.lock();
        if (!st) return;
        // Read when the update falls due, so setFailUpdates() also affects an update already under
        // way.
        if (st->failUpdates) {
            if (done) done(AdError{1, "zubo.consent", "The consent information could not be updated."});
            return;
        }
        st->updated = true;
        if (done) done(std::nullopt);
    });
}

bool ConsentSimulator::canRequestAds() const {
    // An answer from an earlier run counts before this run's update.
    if (state_->answer != Answer::None) return true;
    // Without a saved answer, a region that needs no consent still waits for this run's update.
    return state_->updated && !state_->options.consentRequired;
}

void ConsentSimulator::loadAndShowConsentFormIfRequired(Done dismissed) {
    auto& st = *state_;
    if (!st.updated) {
        st.post(0, [dismissed] {
            if (dismissed) dismissed(AdError{2, "zubo.consent", "The consent information was not updated yet."});
        });
        return;
    }
    if (st.form != Form::None) {
        st.post(0, [dismissed] {
            if (dismissed) dismissed(AdError{3, "zubo.consent", "A consent form is already showing."});
        });
        return;
    }
    // No form is needed, which counts as success: the callback gets no error.
    if (!st.options.consentRequired || st.answer != Answer::None) {
        st.post(0, [dismissed] {
            if (dismissed) dismissed(std::nullopt);
        });
        return;
    }
    st.form = Form::Consent;
    st.onDismissed = std::move(dismissed);
}

void ConsentSimulator::showPrivacyOptionsForm(Done dismissed) {
    auto& st = *state_;
    // The requirement is Unknown until an update succeeds, so an early call ends here too. A saved
    // answer is no obstacle, which lets the player change it.
    if (privacyOptionsRequirement() != PrivacyOptionsRequirement::Required || st.form != Form::None) {
        st.post(0, [dismissed] {
            if (dismissed) dismissed(AdError{4, "zubo.consent", "The privacy options form cannot be shown now."});
        });
        return;
    }
    st.form = Form::PrivacyOptions;
    st.onDismissed = std::move(dismissed);
}

PrivacyOptionsRequirement ConsentSimulator::privacyOptionsRequirement() const {
    if (!state_->updated) return PrivacyOptionsRequirement::Unknown;
    return state_->options.consentRequired ? PrivacyOptionsRequirement::Required
                                           : PrivacyOptionsRequirement::NotRequired;
}

// Due callbacks are moved out before any runs, because they may post new ones and so change the
// vector being walked. Those new ones wait for the next call. With 0.3 s left and calls of 0.25 s,
// a timer runs in the second call.
void ConsentSimulator::advance(double realSeconds) {
    // This copy keeps State alive if a callback destroys the simulator.
    std::shared_ptr<State> st = state_;
    std::vector<std::function<void()>> due;
    for (auto it = st->pending.begin(); it != st->pending.end();) {
        it->remaining -= realSeconds;
        if (it->remaining <= 0) {
            due.push_back(std::move(it->run));
            it = st->pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : due) f();
}

void ConsentSimulator::setFailUpdates(bool fail) { state_->failUpdates = fail; }

ConsentSimulator::Form ConsentSimulator::formShowing() const { return state_->form; }

void ConsentSimulator::answer(bool personalisedAds) {
    auto& st = *state_;
    if (st.form == Form::None) return;
    st.answer = personalisedAds ? Answer::Personalised : Answer::NonPersonalised;
    writeAnswer(st.path, st.answer, *st.log);
    st.form = Form::None;
    // The form is already closed when this callback runs, so the callback may open another one.
    Done done = std::move(st.onDismissed);
    st.onDismissed = nullptr;
    st.post(0, [done] {
        if (done) done(std::nullopt);
    });
}

ConsentSimulator::Answer ConsentSimulator::savedAnswer() const { return state_->answer; }

}  // namespace zubo
