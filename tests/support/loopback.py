"""Loopback addresses of their own for simulated phones: on a real network every phone has its own
address, and the module counts connections and discovery answers per address, so peers that stand
for different phones must not all come from 127.0.0.1."""

import itertools

_next = itertools.count()


def phone_address(number=None):
    """127.0.0.2, 127.0.0.3, ... for phone 0, 1, ...; without a number, the next one not yet handed out."""
    if number is None:
        number = next(_next)
    return "127.0.%d.%d" % (number // 253, 2 + number % 253)
