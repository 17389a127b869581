// The desktop's review service: a simulated rating dialog of one to five
// stars. A request completes after a short delay (or fails, when told to);
// a launch shows the dialog, which the host draws from dialogShowing() and
// closes with rate() or dismiss(). Once the player has rated, later launches
// complete without a dialog, as a store's quota does.
//
// No thread: the host calls advance(realSeconds) once per frame; operations
// are marked done inside it.
#pragma once

#include <memory>

#include "platform/review.h"

namespace zubo {

class ReviewSimulator final : public ReviewService {
public:
    struct Options {
        double requestSeconds = 0.3;
    };
    explicit ReviewSimulator(Options options);
    ReviewSimulator() : ReviewSimulator(Options{}) {}
    ~ReviewSimulator() override;

    std::shared_ptr<ReviewClient> createClient() override;

    void advance(double realSeconds);
    void setFailRequests(bool fail);  // requests complete with an error code

    bool dialogShowing() const;
    void rate(int stars);  // 1..5
    void dismiss();
    int rating() const;  // 0 until rated

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zubo
