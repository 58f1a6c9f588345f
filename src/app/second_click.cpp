/*
 * Decides from the caller's clock whether a click arms the button or completes the pair, and when
 * a lone first click lapses.
 */
#include "app/second_click.h"

bool IsSecondClick(SecondClick& rule, std::uint64_t nowMs) {
  if (rule.armed && nowMs >= rule.firstMs && nowMs - rule.firstMs <= kSecondClickMs) {
    rule = SecondClick{};
    return true;
  }
  rule = SecondClick{true, nowMs};
  return false;
}

bool SecondClickExpired(SecondClick& rule, std::uint64_t nowMs) {
  if (!rule.armed || nowMs - rule.firstMs <= kSecondClickMs) return false;
  rule = SecondClick{};
  return true;
}
