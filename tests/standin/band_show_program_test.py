"""A show under a band's hands, in real time in the stand-in program: a 240 BPM project (a bar a second)
driven from the host's transport, from a phone and from a second project tab.

- A stop made in the host is the user's stop at once, even when the cursor moves after it; a pause is
  a pause: the song stays current and the show follows playback when it resumes.
- A stop in the last bar, after the early jump was asked for, is a stop of the song being left.
- A practise run and a show never fight over the transport; a phone cannot do what the window prevents.
- Region number 0 is a song; a song whose region is missing is passed over, and the phones are told.
- Right after START SHOW the live button offers the next song; a refused start leaves it alone.
- Switching to another tab and back during a show leaves each project as it was, and the show comes
  back as it was stored; save as and opening the file again keep it too.
- A practise run gives back the user's rate, repeat and cursor, and every show song plays at 1.0.
- Between songs the show clock counts only the music still to come; a timed start fires on any page.
- A click in the timeline into another song makes it current; between the songs the show lets go.
- A stored entry that cannot be read costs only that entry; a phone cannot leave a LIVE show between
  songs; a played mark follows its song through moves; a stall of the host's thread around a
  hand-over changes nothing the band hears.

The sequences with the host's stops run twice: once with the position reported as rendered, once
30 ms behind it, as a host with output latency reports the audible position.
"""

import json
import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "support"), os.path.join(here, "..", "tools")]
from programs import Programs, check, parse_arguments, show_state  # noqa: E402
from remote_programs import discover_own_port  # noqa: E402
from state_reader import StateReader  # noqa: E402


class Phone(StateReader):
    """A phone on the module's TCP port: sends commands and keeps the latest state line received.
    The module sends a state line only when the state changed (and the first one to a new phone)."""

    def __init__(self, port, timeout):
        self.latest = None
        self.received = 0
        super().__init__(port, timeout)

    def on_state(self, message):
        self.latest = message
        self.received += 1

    def send(self, cmd, **fields):
        fields["cmd"] = cmd
        self.sock.sendall((json.dumps(fields) + "\n").encode("utf-8"))

    def state(self):
        """The state once everything sent so far was performed: the commands are performed within a
        tick or two, and the lines they cause follow within a few ticks more."""
        self.send("REQUEST_STATE")
        time.sleep(0.3)
        deadline = time.monotonic() + self.timeout
        while True:
            with self.lock:
                if self.latest is not None:
                    return self.latest
            check(time.monotonic() < deadline, "no state line from the module")
            time.sleep(0.05)

    def close(self):
        self.sock.close()


# The stored setlist of band_show.rpp, by region number: the opener is region 0.
BAND_SETLIST = [0, 1, 2, 3]



def setlist_region_ids(s):
    s.send("action Gigbolt_ShowSetlist")
    s.expect_start("console: === GIGBOLT ===")
    total = int(s.expect_start("console: Total: ").split(": ")[-1])
    ids = []
    while len(ids) < total:
        line = s.expect_start("console: ")
        if ". Region ID: " in line:
            ids.append(int(line.split("Region ID: ")[1].split()[0]))
    return ids


def wait_for(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while not predicate():
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.05)


def live_playing(s):
    return show_state(s)["Playing"] == "YES"


def host_pause(s, phone, latency):
    """The user pauses the host in the middle of the opener and plays on: the show follows to the
    hand-over into the second song as if there had been no pause."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener to play", lambda: live_playing(s), 5.0)
    time.sleep(1.0)
    s.send("pause")
    time.sleep(1.0)
    status = s.status()
    position = float(status["position"])
    check(status["state"] == "paused" and 0.3 < position < 3.9,
          "the host stays paused where it was (latency %d ms): %r" % (latency, status))
    state = phone.state()
    check(state["showStatus"] == "LIVE" and state["currentIndex"] == 0, "the opener stays current")
    check(state["liveTransport"] != "REPLAY", "a pause offers no RE-PLAY: %r" % state["liveTransport"])
    s.send("play")
    wait_for("the hand-over after the resumed opener", lambda: phone.state()["currentIndex"] == 1, 8.0)
    state = phone.state()
    check(state["setlist"][0]["played"] and state["playing"], "the opener was played through")
    position = float(s.status()["position"])
    check(6.0 <= position < 9.0, "the second song plays from its start: %r" % position)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    # A fresh show for what follows: no song played yet.
    phone.send("LIVE_START_SHOW")
    wait_for("the opener to play", lambda: live_playing(s), 5.0)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)


def host_stops(s, phone, latency):
    """The user stops the host in the middle of the opener, then clicks in the timeline."""
    for how in ("stop",):
        phone.send("LIVE_START_SHOW")
        wait_for("the opener to play", lambda: live_playing(s), 5.0)
        time.sleep(1.0)
        s.send(how)
        stopped_at = time.monotonic()
        # A frozen position would be noticed only after 700 ms; the stop itself is seen at the next tick.
        wait_for("the engine to see the %s at once (latency %d ms)" % (how, latency),
                 lambda: not live_playing(s), 0.45)
        check(time.monotonic() - stopped_at < 0.6, "the %s was seen at once" % how)
        for click in range(6):  # every 0.4 s for 2.4 s
            s.send("seek %.1f" % (0.5 + click * 0.4))
            time.sleep(0.4)
        state = phone.state()
        check(not state["playing"] and state["showStatus"] == "LIVE", "stopped, still live: %r" % state["playing"])
        check(state["currentIndex"] == 0, "the opener stays current after the %s" % how)
        check(not state["setlist"][0]["played"], "the opener is not marked played")
        check(state["liveTransport"] == "REPLAY", "RE-PLAY is offered: %r" % state["liveTransport"])
        s.send("stop")
        # The host has taken the stop before a phone's next command, which may be performed the moment
        # it arrives: the host and the phones are two ways in, with no order between them.
        s.status()
    host_pause(s, phone, latency)


def stop_in_last_bar(s, phone, latency):
    """Stopped in the last bar after the jump to the next song was asked for: once with the next song
    later in the timeline, once with it earlier."""
    for current, song_start in ((0, 0.0), (2, 14.0)):
        phone.send("LIVE_SELECT", index=current)
        check(phone.state()["currentIndex"] == current, "song %d selected" % current)
        phone.send("LIVE_REPLAY")
        wait_for("song %d to play" % current, lambda: live_playing(s), 5.0)
        # Its last bar begins 3 s in; the jump lands at its end, 4 s in.
        wait_for("the last bar", lambda: float(s.status()["position"]) >= song_start + 3.3, 8.0)
        s.send("stop")
        time.sleep(0.5)
        state = phone.state()
        check(not state["playing"], "stopped")
        check(state["currentIndex"] == current,
              "the song left stays current (latency %d ms): %r" % (latency, state["currentIndex"]))
        check(not state["setlist"][current]["played"], "the song left is not marked played")
        check(state["liveTransport"] == "REPLAY", "RE-PLAY is offered")
        position = float(s.status()["position"])
        check(position == song_start, "the host's cursor is back on the song left: %r" % position)
        phone.send("LIVE_REPLAY")
        wait_for("RE-PLAY to play", lambda: live_playing(s), 5.0)
        position = float(s.status()["position"])
        check(song_start <= position < song_start + 1.0, "RE-PLAY plays the song left: %r" % position)
        phone.send("LIVE_STOP")
        wait_for("the stop", lambda: not live_playing(s), 5.0)


def phones_and_practise(s, phone):
    """While a song plays a phone cannot stop or slow it; practise and the show share the transport."""
    phone.send("LIVE_REPLAY")
    wait_for("a song to play", lambda: live_playing(s), 5.0)
    phone.send("EXIT_MODE")
    phone.send("PRACTISE_RATE", rate=0.5)
    phone.send("SETUP_REMOVE", index=0)
    state = phone.state()
    check(state["playing"] and state["showStatus"] == "LIVE", "EXIT_MODE during a song is refused")
    check(len(state["setlist"]) == 4, "no setlist edit during a song")
    status = s.status()
    check(status["state"] == "playing" and status["rate"] == "1.000", "the song plays on at its rate: %r" % status)
    phone.send("LIVE_END_SHOW")
    phone.send("EXIT_MODE")
    state = phone.state()
    check(state["page"] == "MODE_SELECT", "with nothing playing the phone leaves the show: %r %r %r" % (state["page"], state["showStatus"], state["playing"]))

    # A looped practise run plays, then a phone starts the show and stops practise.
    phone.send("MODE_PRACTISE")
    phone.send("PRACTISE_REGION", index=1)
    phone.send("PRACTISE_LOOP", enabled=True)
    phone.send("PRACTISE_PLAY")
    wait_for("the practise run", lambda: s.status()["repeat"] == "on", 5.0)
    phone.send("LIVE_START_SHOW")
    phone.send("PRACTISE_STOP")
    phone.send("PRACTISE_RATE", rate=0.5)
    state = phone.state()
    check(state["showStatus"] == "LIVE" and state["playing"], "the show plays after the practise stop")
    check(not state["practise"]["active"], "the show ended the practise run")
    status = s.status()
    check(status["state"] == "playing" and status["repeat"] == "off" and status["rate"] == "1.000",
          "the show plays once through at its rate: %r" % status)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    status = s.status()
    check(status["repeat"] == "off" and status["selection"] == "0.000-0.000" and status["rate"] == "1.000",
          "the host's settings are as before either ran: %r" % status)


def practise_leaves_the_host_as_it_was(s, phone):
    """Practise at 0.75 from a phone between songs of a LIVE show, stop it, then PLAY NEXT SONG: the
    song plays at 1.0 without repeat, and the user's repeat, rate and cursor come back every time."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    s.send("repeat on")
    s.send("seek 2.5")
    s.status()  # taken by the host before the phone's commands
    phone.send("MODE_PRACTISE")
    phone.send("PRACTISE_REGION", index=1)
    phone.send("PRACTISE_RATE", rate=0.75)
    phone.send("PRACTISE_PLAY")
    wait_for("the practise run", lambda: s.status()["state"] == "playing", 5.0)
    time.sleep(0.5)
    check(s.status()["rate"] == "0.750", "the run plays at its rate")
    phone.send("PRACTISE_STOP")
    wait_for("the practise stop", lambda: s.status()["state"] == "stopped", 5.0)
    status = s.status()
    check(status["rate"] == "1.000" and status["repeat"] == "on" and status["position"] == "2.500",
          "the run gave back the user's rate, repeat and cursor: %r" % status)
    phone.send("LIVE_PLAY_NEXT")
    wait_for("the next song", lambda: live_playing(s), 5.0)
    status = s.status()
    check(status["rate"] == "1.000" and status["repeat"] == "off",
          "the show song plays once through at 1.0: %r" % status)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    check(s.status()["repeat"] == "on", "the user's repeat is back after the song")
    s.send("repeat off")
    s.status()  # taken by the host before the phone's next command
    phone.send("MODE_LIVE")


def clicks_in_the_timeline(s, phone):
    """Clicks while a song plays: into a later song, back into the opener, then between the songs."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    time.sleep(0.5)
    s.send("seek 14.2")  # the third entry of the setlist
    wait_for("the later song to be current", lambda: phone.state()["currentIndex"] == 2, 3.0)
    state = phone.state()
    check(state["playing"] and not any(item["played"] for item in state["setlist"]),
          "the later song plays and nothing in between is marked")
    check(14.0 <= float(s.status()["position"]) < 17.0, "the host plays on where it was sent")
    s.send("seek 1.0")
    wait_for("the opener to be current again", lambda: phone.state()["currentIndex"] == 0, 3.0)
    check(live_playing(s), "the opener is followed")
    s.send("seek 5.0")  # between the opener and the second song
    wait_for("the show to let go", lambda: not live_playing(s), 3.0)
    state = phone.state()
    check(s.status()["state"] == "playing", "the music plays on")
    check(state["currentIndex"] == 0 and state["liveTransport"] == "REPLAY" and not state["setlist"][0]["played"],
          "the opener stays current and unplayed, RE-PLAY offered: %r" % state["liveTransport"])
    s.send("stop")
    s.status()  # taken by the host before the phone's next command


def phone_exit_between_songs(s, phone):
    """Between songs of a LIVE show a phone's EXIT_MODE is refused: the show and its marks stay."""
    phone.send("LIVE_START_SHOW")
    wait_for("the hand-over", lambda: phone.state()["currentIndex"] == 1, 8.0)
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    phone.send("EXIT_MODE")
    state = phone.state()
    check(state["showStatus"] == "LIVE" and state["page"] == "LIVE", "the show goes on: %r" % state["page"])
    check(state["setlist"][0]["played"] and state["currentIndex"] == 1, "the played marks stay")
    # The played opener moved below the second song: its mark goes with it.
    phone.send("SETUP_MOVE_DOWN", index=0)
    state = phone.state()
    marks = [(item["regionId"], item["played"]) for item in state["setlist"]]
    check(marks == [(1, False), (0, True), (2, False), (3, False)], "the mark follows its song: %r" % marks)
    phone.send("SETUP_MOVE_UP", index=1)
    check(phone.state()["setlist"][0]["played"], "and back")


def stall_around_the_hand_over(s, phone):
    """The host's thread stands for 1.5 s just before the opener's last bar, swallowing the jump: the
    second song still goes on from where it would be, not after the gap between the two."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    wait_for("just before the last bar", lambda: float(s.status()["position"]) >= 2.7, 5.0)
    s.send("stall 1500")
    s.status()  # answered once the stall is over
    time.sleep(0.3)
    position = float(s.status()["position"])
    check(6.0 <= position < 8.0, "the second song plays on where it would be: %r" % position)
    check(phone.state()["currentIndex"] == 1, "the second song is current")
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)


def region_edits_in_place(s, phone):
    """The engineer renames the next song's region in the timeline while the opener plays: the project
    stays the one open, the show plays on, and the phones see the new name."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    s.send("region rename 1 Second Song")
    s.expect_start("region rename 1")
    wait_for("the new name", lambda: phone.state()["setlist"][1]["name"] == "Second Song", 3.0)
    state = phone.state()
    check(live_playing(s) and state["showStatus"] == "LIVE" and state["currentIndex"] == 0,
          "the show plays on with the opener current")
    s.send("region rename 1 Second")
    s.expect_start("region rename 1")
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)


def timed_start_from_the_menu(s, phone):
    """A timed start set for this minute fires with the menu shown (the native program has no window at
    all) and brings the live page."""
    phone.send("LIVE_END_SHOW")
    phone.send("EXIT_MODE")
    check(phone.state()["page"] == "MODE_SELECT", "the menu is shown")
    while time.localtime().tm_sec >= 50:  # the minute must not turn before the setting arrives
        time.sleep(0.5)
    now = time.localtime()
    phone.send("SETUP_AUTOSTART_TIME", hour=now.tm_hour, minute=now.tm_min)
    phone.send("SETUP_AUTOSTART_SHOW", enabled=True)
    wait_for("the timed start", lambda: live_playing(s), 5.0)
    state = phone.state()
    check(state["showStatus"] == "LIVE" and state["page"] == "LIVE", "the live page is shown: %r" % state["page"])
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    phone.send("SETUP_AUTOSTART_SHOW", enabled=False)


def clock_between_songs(s, phone):
    """Stopped after the second song (no auto-start after it), the show clock counts only the two songs
    still to come: 4 s and 3 s."""
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    wait_for("the hand-over", lambda: phone.state()["currentIndex"] == 1, 8.0)
    wait_for("the end of the second song", lambda: not live_playing(s), 8.0)
    state = phone.state()
    check(state["currentIndex"] == 1 and state["setlist"][1]["played"], "the second song finished")
    check(abs(state["playbackRemaining"] - 7.0) < 0.001,
          "only the music still to come is counted: %r" % state["playbackRemaining"])


def save_as_and_coming_back(s, phone, programs, work, latency):
    """Save as during a song, then leave the project for another tab and come back, then open its file
    again: the show plays on, and afterwards comes back as it was stored."""
    copy = os.path.join(work, "saved as %d.rpp" % latency)
    phone.send("LIVE_START_SHOW")
    wait_for("the opener", lambda: live_playing(s), 5.0)
    time.sleep(0.5)
    s.send("save " + programs.host_path(copy))
    s.expect_start("saved ")
    time.sleep(0.3)
    state = phone.state()
    check(s.status()["state"] == "playing" and state["playing"], "the song plays on after save as")
    check(state["showStatus"] == "LIVE" and state["page"] == "LIVE", "the show goes on: %r" % state["page"])
    wait_for("the hand-over to the second song", lambda: phone.state()["currentIndex"] == 1, 8.0)
    check(phone.state()["setlist"][0]["played"], "the opener is played")
    s.send("save")
    s.expect_start("saved ")

    def as_it_was(what):
        state = phone.state()
        check(state["showStatus"] == "LIVE" and state["page"] == "LIVE" and state["currentIndex"] == 1,
              "%s: the show comes back LIVE at the second song: %r %r %r"
              % (what, state["showStatus"], state["page"], state["currentIndex"]))
        check(state["setlist"][0]["played"], "%s: the opener is still played" % what)
        check(not state["playing"], "%s: nothing plays by itself" % what)

    s.send("open")
    s.expect_start("opened tab 2")
    s.send("tab 1")
    s.expect_start("tab 1")
    as_it_was("back from another tab")
    s.send("open " + programs.host_path(copy))
    s.expect_start("opened ")
    as_it_was("the file opened again")
    phone.send("LIVE_PLAY_NEXT")
    wait_for("PLAY NEXT to play", lambda: live_playing(s), 5.0)
    check(phone.state()["currentIndex"] == 2, "PLAY NEXT goes on after the song left")
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)
    s.send("tab 2")
    s.expect_start("tab 2")
    s.send("close")
    s.expect_start("closed")
    phone.send("MODE_LIVE")


def missing_songs_and_tabs(s, phone, programs, work):
    """A second tab whose setlist has a song without region; back to the first tab afterwards."""
    # A copy: the show ended there writes its report beside the project file.
    copy = os.path.join(work, "missing songs %d.rpp" % os.getpid())
    shutil.copyfile(programs.fixture("missing_songs.rpp"), copy)
    phone.send("LIVE_START_SHOW")
    wait_for("the show to play", lambda: live_playing(s), 5.0)
    s.send("open")
    s.expect_start("opened tab 2")
    s.send("open " + programs.host_path(copy))
    s.expect_start("opened ")
    check(s.status()["state"] == "stopped", "the tab left stopped")
    wait_for("the other project's setlist", lambda: setlist_region_ids(s) == [1, 9, 2], 5.0)

    def passed_over(state, song):
        return state.get("notice") == "Song %d passed over: its region is not in this project." % song

    # The song after the first is missing: a hand-over passes over it to the auto-start song after it.
    phone.send("SETUP_TOGGLE_AUTOSTART", index=2)
    phone.send("LIVE_START_SHOW")
    wait_for("the short song to play", lambda: live_playing(s), 5.0)
    wait_for("the hand-over past the missing song", lambda: phone.state()["currentIndex"] == 2, 6.0)
    state = phone.state()
    position = float(s.status()["position"])
    check(state["playing"] and 4.0 <= position < 6.0, "the song after the missing one plays: %r" % position)
    check(state["setlist"][0]["played"] and not state["setlist"][1]["played"], "only the song played is marked")
    check(passed_over(state, 2), "the phone is told which song was passed over: %r" % state.get("notice"))
    wait_for("the end of the show", lambda: phone.state()["showStatus"] == "FINISHED", 6.0)

    # Without auto-start after it, the show stops after the first song; PLAY NEXT passes over it.
    phone.send("SETUP_TOGGLE_AUTOSTART", index=2)
    phone.send("LIVE_START_SHOW")
    wait_for("the short song to play", lambda: live_playing(s), 5.0)
    check(not passed_over(phone.state(), 2), "a new show starts without the old notice")
    wait_for("its end", lambda: not live_playing(s), 6.0)
    state = phone.state()
    check(state["currentIndex"] == 0 and state["showStatus"] == "LIVE", "stopped at its end: %r" % state["currentIndex"])
    check(9 not in [r["id"] for r in state["regions"]], "the phone can tell the missing song from the regions")
    phone.send("LIVE_PLAY_NEXT")
    wait_for("PLAY NEXT to play", lambda: live_playing(s), 5.0)
    state = phone.state()
    check(state["currentIndex"] == 2 and passed_over(state, 2), "PLAY NEXT plays the song after the missing one")
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)

    # A show whose first song is missing starts with the song after it.
    phone.send("LIVE_END_SHOW")
    phone.send("EXIT_MODE")
    phone.send("SETUP_MOVE_DOWN", index=0)
    phone.send("MODE_LIVE")
    phone.send("LIVE_START_SHOW")
    wait_for("the show to start", lambda: live_playing(s), 5.0)
    state = phone.state()
    check(state["showStatus"] == "LIVE" and state["currentIndex"] == 1 and passed_over(state, 1),
          "the missing opener is passed over: %r %r" % (state["currentIndex"], state.get("notice")))
    check(float(s.status()["position"]) < 2.0, "the song after it plays")
    phone.send("LIVE_STOP")
    wait_for("the stop", lambda: not live_playing(s), 5.0)

    s.send("tab 1")
    s.expect_start("tab 1")
    wait_for("the first project again", lambda: setlist_region_ids(s) == BAND_SETLIST, 5.0)
    status = s.status()
    check(status["repeat"] == "off" and status["state"] == "stopped", "the first project as it was: %r" % status)
    phone.send("LIVE_START_SHOW")
    wait_for("its show to start again", lambda: live_playing(s), 5.0)
    phone.send("LIVE_STOP")


def run_show(programs, work, latency, full):
    name = "band show %d %d" % (os.getpid(), latency)
    copy = os.path.join(work, name + ".rpp")
    shutil.copyfile(programs.fixture("band_show.rpp"), copy)
    s = programs.start_standin("--project", programs.host_path(copy), "--latency-ms", str(latency))
    phone = None
    try:
        s.expect_start("loaded ")
        check(setlist_region_ids(s) == BAND_SETLIST, "region 0 is a song of the stored setlist")
        phone = Phone(discover_own_port(programs, name), programs.timeout)
        # Right after START SHOW from the live page, the live button offers the next song.
        phone.send("MODE_LIVE")
        check(phone.state()["liveTransport"] == "SELECTED", "before the show: the selected song")
        phone.send("LIVE_START_SHOW")
        state = phone.state()
        check(state["showStatus"] == "LIVE" and state["liveTransport"] == "NEXT",
              "during the first song: PLAY NEXT SONG, not %r" % state["liveTransport"])
        phone.send("LIVE_STOP")
        wait_for("the stop", lambda: not live_playing(s), 5.0)

        host_stops(s, phone, latency)
        stop_in_last_bar(s, phone, latency)
        practise_leaves_the_host_as_it_was(s, phone)
        save_as_and_coming_back(s, phone, programs, work, latency)
        clock_between_songs(s, phone)
        clicks_in_the_timeline(s, phone)
        phone_exit_between_songs(s, phone)
        stall_around_the_hand_over(s, phone)
        timed_start_from_the_menu(s, phone)
        region_edits_in_place(s, phone)
        if full:
            phones_and_practise(s, phone)
            missing_songs_and_tabs(s, phone, programs, work)
        s.send("quit")
        s.expect_start("unloaded")
        check(s.finish() == 0, "quit exits 0")
    finally:
        if phone is not None:
            phone.close()
        s.stop()


def damaged_stored_setlist(programs, work):
    """One stored entry has lost its region number: the entries after it are still the band's."""
    copy = os.path.join(work, "damaged %d.rpp" % os.getpid())
    with open(programs.fixture("band_show.rpp"), encoding="utf-8") as original:
        text = original.read()
    with open(copy, "w", encoding="utf-8") as damaged:
        damaged.write(text.replace("      SETLIST.ITEM.1.REGIONID 1\n", ""))
    s = programs.start_standin("--project", programs.host_path(copy))
    try:
        s.expect_start("loaded ")
        check(setlist_region_ids(s) == [0, 2, 3], "every readable entry is kept")
        s.send("quit")
        s.expect_start("unloaded")
        check(s.finish() == 0, "quit exits 0")
    finally:
        s.stop()


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin, programs.remote):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt_band_")
    try:
        run_show(programs, work, 0, True)
        run_show(programs, work, 30, False)
        damaged_stored_setlist(programs, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("a band's show in the stand-in program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
