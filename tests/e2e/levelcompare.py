"""Comparison of a saved level with the one a test expects, for the
end-to-end tests' Python steps (lib.sh puts this folder on PYTHONPATH)."""


def same(expected, actual, path="", tolerance=1e-6):
    """Raises AssertionError naming the first place where `actual` differs:
    numbers within `tolerance`, objects with the same keys, lists of the same
    length, anything else equal."""
    if isinstance(expected, (int, float)) and isinstance(actual, (int, float)) and \
            not isinstance(expected, bool) and not isinstance(actual, bool):
        assert abs(expected - actual) <= tolerance, "%s: %r, expected %r" % (path, actual, expected)
    elif isinstance(expected, dict) and isinstance(actual, dict):
        assert sorted(expected) == sorted(actual), \
            "%s: keys %s, expected %s" % (path, sorted(actual), sorted(expected))
        for key in expected:
            same(expected[key], actual[key], path + "/" + key, tolerance)
    elif isinstance(expected, list) and isinstance(actual, list):
        assert len(expected) == len(actual), \
            "%s: %d entries, expected %d" % (path, len(actual), len(expected))
        for i, (x, y) in enumerate(zip(expected, actual)):
            same(x, y, "%s[%d]" % (path, i), tolerance)
    else:
        assert expected == actual, "%s: %r, expected %r" % (path, actual, expected)
