// The review button: the first press gives 10 coins and hides the badge that
// announces them; every press asks the device store for its rating dialog.
// The store decides whether it shows; the game is told nothing of the answer.
// The review service comes from engine().services(); without one the flow
// logs an error and ends (the bonus is still given).
#pragma once

#include <memory>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/review.h"
#include "platform/routine.h"

namespace zubo {

class InAppReview : public Component {
public:
    InAppReview() = default;
    // Copies the content fields, never a client or a flow in progress.
    InAppReview(const InAppReview& other);

    void PopupReview();
    void start() override;

    // Registers the content fields, which stay private.
    static void Register(TypeRegistration<InAppReview>& reg);

    // For tests.
    bool flowTokenHeld() const { return _playReviewInfo != nullptr; }
    int flowsStarted() const { return flowsStarted_; }

private:
    Routine Review();

    Ref<SceneObject> BonusImage;  // content
    bool PopupAtStart = false;    // content
    std::shared_ptr<ReviewClient> _reviewManager;
    std::shared_ptr<const ReviewFlowToken> _playReviewInfo;
    int flowsStarted_ = 0;
};

}  // namespace zubo
