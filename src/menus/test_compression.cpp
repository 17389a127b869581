/*
 * Registers the component with no fields or operations of its own.
 */
#include "menus/test_compression.h"

#include "platform/registry.h"

using zubo::TestCompression;

ZUBO_COMPONENT(TestCompression, (void)reg)
