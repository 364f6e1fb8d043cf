"""Reads a recipe's or a score's JSON with errors that name the file, the place in it and the cause."""
import json

from job import BakeError

REQUIRED = object()


def load_json(file):
    try:
        data = json.loads(file.read_text(encoding="utf-8"))
    except json.JSONDecodeError as error:
        raise BakeError(f"{file}:{error.lineno}:{error.colno}: not valid JSON: {error.msg}") from None
    except (OSError, UnicodeDecodeError) as error:
        raise BakeError(f"{file}: cannot read: {error}") from None
    if not isinstance(data, dict):
        raise BakeError(f"{file}: the top level must be an object")
    return Fields(data, file, "")


class Fields:
    """One JSON object. Every key must be read, so that a misspelt one is an error rather than silently ignored."""

    def __init__(self, data, file, where):
        self.data, self.file, self.where, self.seen = data, file, where, set()

    def fail(self, key, cause):
        place = f"{self.where}.{key}" if self.where and key else (self.where or key)
        raise BakeError(f"{self.file}: {place}: {cause}" if place else f"{self.file}: {cause}")

    def has(self, key):
        return key in self.data

    def raw(self, key, default=REQUIRED):
        self.seen.add(key)
        if key not in self.data:
            if default is REQUIRED:
                self.fail(key, "missing")
            return default
        return self.data[key]

    def number(self, key, default=REQUIRED, low=None, high=None):
        value = self.raw(key, default)
        if value is None:
            return None
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            self.fail(key, f"want a number, not {json.dumps(value)}")
        if low is not None and value < low or high is not None and value > high:
            self.fail(key, f"{value} is outside {low}..{high}")
        return value

    def text(self, key, default=REQUIRED, choices=None):
        value = self.raw(key, default)
        if value is None:
            return None
        if not isinstance(value, str):
            self.fail(key, f"want text, not {json.dumps(value)}")
        if choices is not None and value not in choices:
            self.fail(key, f"'{value}' is not one of {', '.join(sorted(choices))}")
        return value

    def flag(self, key, default=False):
        value = self.raw(key, default)
        if not isinstance(value, bool):
            self.fail(key, f"want true or false, not {json.dumps(value)}")
        return value

    def items(self, key, default=REQUIRED):
        value = self.raw(key, default)
        if not isinstance(value, list):
            self.fail(key, "want a list")
        return value

    def objects(self, key, default=REQUIRED):
        """A list of objects, each as Fields."""
        result = []
        for index, item in enumerate(self.items(key, default)):
            if not isinstance(item, dict):
                self.fail(f"{key}[{index}]", "want an object")
            result.append(self.child(item, f"{key}[{index}]"))
        return result

    def sub(self, key, default=REQUIRED):
        value = self.raw(key, default)
        if value is None:
            return None
        if not isinstance(value, dict):
            self.fail(key, "want an object")
        return self.child(value, key)

    def child(self, data, key):
        return Fields(data, self.file, f"{self.where}.{key}" if self.where else key)

    def done(self):
        unknown = sorted(set(self.data) - self.seen)
        if unknown:
            self.fail(unknown[0], "unknown field")
