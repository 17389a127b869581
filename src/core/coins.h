// The coin balance: every change reads the stored balance, changes it and
// writes it back at once, so no copy held in memory can overwrite a gain.
#pragma once

#include "platform/saved_data.h"

namespace zubo::coins {

int balance(const SavedData& store);
// Adds (or with a negative amount spends) coins; returns the new balance.
int add(SavedData& store, int amount);

}  // namespace zubo::coins
