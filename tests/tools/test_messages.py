"""Every message the game sends by name has a component that answers it.

A message goes by name and needs no receiver, so a handler that was never registered, or registered under another
spelling, fails silently: the message is sent and nothing happens. This reads the sources for the names that are sent
(`Send`, `Broadcast` and `SendUpwards` with a literal `Name("...")`) and for the names that components answer
(`Handler("...")`), and lists what is sent but answered nowhere. The few messages that are sent on purpose for
receivers the game does not have are named below, with the reason.
"""
import re
import unittest

import support

SENT = re.compile(r"\b(?:Send|Broadcast|SendUpwards)\(\s*(?:engine::)?Name\(\"([A-Za-z_0-9]+)\"\)")
ANSWERED = re.compile(r"\.Handler\(\s*\"([A-Za-z_0-9]+)\"")

# Sent for receivers that scenes may add; the game itself has none.
UNANSWERED_BY_DESIGN = {
    "GoToOffgame": "the follow camera's crash view, which nothing in the game starts",
    "ObjectOnMoveBefore": "the never-ending track tells a recycled object before it moves; no scenery needs it",
    "ObjectOnMoveAfter": "the same, after the move",
    "OnBranchChanged": "the runner tells its own object when the car takes a fork; nothing in the game listens",
    "OnCurrencyPopupClosed": "the currency shop tells the interface it has closed; nothing waits for it",
    "PlayDebris": "a road trigger's debris effect; no component of the player's car plays one",
}


def names(pattern):
    found = {}
    for path in sorted((support.ROOT / "src").rglob("*.cpp")) + sorted((support.ROOT / "src").rglob("*.h")):
        for match in pattern.finditer(path.read_text(encoding="utf-8")):
            found.setdefault(match.group(1), path.relative_to(support.ROOT))
    return found


class Messages(unittest.TestCase):
    def test_every_message_sent_by_name_has_a_handler_somewhere(self):
        sent, answered = names(SENT), names(ANSWERED)
        self.assertGreater(len(sent), 100, "the pattern no longer finds the game's messages")
        missing = {name: str(path) for name, path in sent.items() if name not in answered}
        unexplained = {name: path for name, path in missing.items() if name not in UNANSWERED_BY_DESIGN}
        self.assertEqual(unexplained, {}, "sent by name (first place shown) but answered by no component")

    def test_the_list_of_unanswered_messages_holds_only_messages_still_sent_and_unanswered(self):
        sent, answered = names(SENT), names(ANSWERED)
        stale = sorted(name for name in UNANSWERED_BY_DESIGN if name not in sent or name in answered)
        self.assertEqual(stale, [])


if __name__ == "__main__":
    unittest.main()
