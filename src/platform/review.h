// The device store's in-app review service.
//
// Its operations are asynchronous: each returns an operation that the service
// marks done later, on the main thread, from its own tick (see
// review_simulator.h, test_review.h). A routine waits for one with
// `co_await waitFor(op)`.
#pragma once

#include <memory>

#include "platform/routine.h"

namespace zubo {

// Handed from the request step to the launch step of one review flow.
struct ReviewFlowToken {
    int id = 0;
};

struct ReviewFlowRequest : AsyncOperation {
    int error = 0;  // 0: no error; the token is set
    std::shared_ptr<const ReviewFlowToken> token;
};

// One client of the review service.
class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    virtual std::shared_ptr<ReviewFlowRequest> requestReviewFlow() = 0;
    // Done when the service is finished; the player's answer is never told.
    virtual AsyncHandle launchReviewFlow(std::shared_ptr<const ReviewFlowToken> token) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewClient> createClient() = 0;
};

}  // namespace zubo
