/*
 * Keeps the nesting depth balanced: each guard adds one and takes it back.
 */
#include "module/callbacks.h"

InCallback::InCallback(CallbackNesting& nesting) : nesting_(nesting) { ++nesting_.depth; }
InCallback::~InCallback() { --nesting_.depth; }

bool InsideCallback(const CallbackNesting& nesting) { return nesting.depth != 0; }
