// The desktop's consent service: shows a consent form once, a privacy options
// form on request, and remembers the player's answer in a small file under the
// data folder (one line, "consent = personalised" or
// "consent = non-personalised").
//
// The host draws the form from formShowing() and reports the player's choice
// with answer(). Like the ad simulator it has no thread: the host calls
// advance(realSeconds) once per frame and every callback runs inside it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads.h"

namespace zubo {

class Log;

class ConsentSimulator final : public Consent {
public:
    struct Options {
        bool consentRequired = true;  // the player lives where the law asks for consent
        double updateSeconds = 0.3;   // real seconds an information update takes
    };
    enum class Form { None, Consent, PrivacyOptions };
    enum class Answer { None, Personalised, NonPersonalised };

    // `answerFile` empty: the answer lives in memory only. A damaged file is
    // reported on `log` with its path, moved aside to "<path>.damaged", and the
    // player is asked again.
    ConsentSimulator(std::string answerFile, Log& log, Options options);
    ConsentSimulator(std::string answerFile, Log& log) : ConsentSimulator(std::move(answerFile), log, Options{}) {}
    ~ConsentSimulator() override;

    void requestInfoUpdate(Done done) override;
    bool canRequestAds() const override;
    void loadAndShowConsentFormIfRequired(Done dismissed) override;
    void showPrivacyOptionsForm(Done dismissed) override;
    PrivacyOptionsRequirement privacyOptionsRequirement() const override;

    void advance(double realSeconds);
    // Every information update from now on fails.
    void setFailUpdates(bool fail);

    Form formShowing() const;
    // The player's choice on the form on screen; saved, then the form closes.
    void answer(bool personalisedAds);
    Answer savedAnswer() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zubo
