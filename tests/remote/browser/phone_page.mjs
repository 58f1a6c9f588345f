// Drives the module's phone page in the system's Chromium, as a phone on stage would use it.
//   node phone_page.mjs URL SCREENSHOT_DIR GONE_SONG TCP_PORT
// Lines "standin: COMMAND" ask the test that runs this script to type COMMAND into the stand-in
// host ("standin: restart": start it again on the project without the song GONE_SONG, after which
// the test writes "tcp PORT", the module's new TCP port, to this script's input); "step: ..." lines
// tell how far it got.
import assert from "node:assert/strict";
import net from "node:net";
import path from "node:path";
import readline from "node:readline";
import { chromium } from "playwright-core";

const [url, shots, goneSong, firstTcpPort] = process.argv.slice(2);
let tcpPort = Number(firstTcpPort);
const step = (what) => console.log("step: " + what);
const standin = (command) => console.log("standin: " + command);
const lines = readline.createInterface({ input: process.stdin });
const input = lines[Symbol.asyncIterator]();

// The state line a TCP phone gets when it connects now: the one after the welcome.
function tcpState() {
  return new Promise((resolve, reject) => {
    const socket = net.connect(tcpPort, "127.0.0.1");
    let buffer = "";
    const lines = [];
    socket.setTimeout(10000, () => { socket.destroy(); reject(new Error("no state line over TCP")); });
    socket.on("error", reject);
    socket.on("data", (data) => {
      buffer += data.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\n")) >= 0) {
        lines.push(JSON.parse(buffer.slice(0, end)));
        buffer = buffer.slice(end + 1);
      }
      if (lines.length >= 2) {
        socket.destroy();
        resolve(lines[1]);
      }
    });
  });
}

const pad = (n) => String(n).padStart(2, "0");
const hms = (s) => { s = s > 0 ? Math.trunc(s) : 0; return pad(Math.trunc(s / 3600)) + ":" + pad(Math.trunc(s % 3600 / 60)) + ":" + pad(s % 60); };
const seconds = (text) => text.split(":").reduce((sum, part) => sum * 60 + Number(part), 0);

// What the live view shows, read from the page.
const shown = (page) => page.evaluate(() => {
  const t = (id) => document.getElementById(id).textContent;
  const rows = [...document.querySelectorAll("#setlist li")];
  return {
    status: t("status"), current: t("current"), next: t("next"), clock: t("clock"), remaining: t("remaining"),
    delay: t("delay"),
    rows: rows.map((li) => [li.querySelector(".name").textContent, li.classList.contains("played"),
                            li.classList.contains("current")]),
  };
});

// The page shows what the TCP state line says at the same moment: the state is read between two
// readings of the page, so the clocks agree to the second the readings took.
async function sameAsTcp(page, when) {
  const before = await shown(page);
  const s = await tcpState();
  const after = await shown(page);
  const regions = new Set(s.regions.map((r) => r.id));
  const status = s.showStatus === "LIVE" ? (s.playing ? "PLAYING" : "STOPPED") : s.showStatus === "FINISHED" ? "SHOW FINISHED" : "SHOW READY";
  const rows = s.setlist.map((it, i) => [it.pause ? "PAUSE" : it.name + (regions.has(it.regionId) ? "" : " (missing)"),
                                         it.played, i === s.currentIndex]);
  const current = s.setlist[s.currentIndex];
  for (const view of [before, after]) {
    const problem = when + ": the page shows " + JSON.stringify(view) + ", the state line " + JSON.stringify(s);
    if (view.status !== before.status || view.current !== before.current) continue;  // moved on meanwhile
    assert.equal(view.status, status, problem);
    assert.equal(view.current, current ? (current.pause ? "PAUSE" : current.name) : "-", problem);
    assert.deepEqual(view.rows, rows, problem);
  }
  const near = (shownText, value, what) => {
    const low = Math.min(seconds(before[what]), seconds(after[what])) - 1;
    const high = Math.max(seconds(before[what]), seconds(after[what])) + 1;
    const wanted = seconds(hms(value));
    assert.ok(wanted >= low && wanted <= high, when + ": " + what + " " + hms(value) + " against " + shownText);
  };
  near(after.clock, s.showElapsed, "clock");
  near(after.remaining, s.showRemaining, "remaining");
  assert.equal(after.delay === "ON TIME", !s.hasDelay, when + ": delay " + after.delay);
  step("the page shows what the TCP state says: " + when);
}

const browser = await chromium.launch({ executablePath: process.env.GIGBOLT_CHROMIUM, headless: true });
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  // While the stand-in restarts, the browser reports the WebSocket it could not open: expected.
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().includes("WebSocket connection")) problems.push(message.text());
  });
  page.on("requestfailed", (request) => problems.push("request failed: " + request.url()));
  const text = (selector) => page.locator(selector).textContent();
  const until = (what, fn, arg, timeout = 20000) => page.waitForFunction(fn, arg, { timeout }).catch((error) => {
    throw new Error("never saw " + what + ": " + error.message);
  });

  await page.goto(url);
  await until("the link to the module", () => document.body.classList.contains("online"));
  await until("the demo setlist", () => document.querySelectorAll("#setlist li").length === 8);
  step("the page shows the demo show's setlist");
  assert.deepEqual(await page.$$eval("#setlist li .name", (names) => names.map((n) => n.textContent)),
                   ["Opening Night", "Neon Rivers", "PAUSE", "Paper Lanterns", "Song 4", "Slow Burn",
                    "Harbour Waltz", "Last Call"]);
  assert.equal(await text("#status"), "SHOW READY");
  // The ready check: the demo project keeps a track muted, which the page offers to put right.
  await until("the ready check", () => !document.getElementById("readyPanel").classList.contains("hidden"));
  const ready = await page.$$eval("#readyLines li", (rows) => rows.map((r) =>
    [r.querySelector(".name").textContent, r.querySelector("button") ? r.querySelector("button").textContent : ""]));
  assert.ok(ready.some(([line, fix]) => line === "1 track muted: Pad" && fix === "UNMUTE ALL"), JSON.stringify(ready));
  assert.match(await text("#readyHeadline"), /^READY CHECK: \d+ THINGS? TO LOOK AT$/);
  step("the ready check before the show: " + JSON.stringify(ready));
  await page.screenshot({ path: path.join(shots, "remote_ready_check.png"), fullPage: true });
  assert.equal(await text("#current"), "Opening Night");
  assert.equal(await text("#next"), "Neon Rivers");
  await sameAsTcp(page, "before the show");
  assert.match(await text("#version"), /^Gigbolt \d+\.\d+\.\d+$/);
  // Before the show only START SHOW is offered, as in the window.
  assert.ok(await page.isEnabled("#startShow"));
  assert.ok(await page.isDisabled("#endShow"));
  for (const id of ["#playNext", "#playSelected", "#stop"]) assert.ok(await page.isHidden(id), id + " hidden");

  await page.tap("#startShow");
  await until("the show playing", () => document.getElementById("status").textContent === "PLAYING");
  step("the show started from the page");
  assert.ok(await page.isHidden("#readyPanel"), "no ready check during the show");
  assert.equal(await text("#current"), "Opening Night");
  assert.ok(await page.isDisabled("#startShow"));
  assert.ok(await page.isEnabled("#endShow"));
  assert.ok(await page.isEnabled("#stop"));
  const started = await text("#clock");
  await until("the show clock moving", (t) => document.getElementById("clock").textContent !== t, started);
  step("the show clock moves: " + started + " -> " + await text("#clock"));

  // Near the end of the first song: the auto-start song follows, the first is struck through.
  standin("seek 176");
  await until("the next song current", () => document.getElementById("current").textContent === "Neon Rivers");
  step("the current song changed to Neon Rivers");
  assert.equal(await page.$eval("#setlist li:first-child .name", (n) => getComputedStyle(n).textDecorationLine),
               "line-through");
  assert.equal(await page.$eval("#setlist li:first-child", (li) => li.classList.contains("played")), true);
  assert.equal(await text("#next"), "Paper Lanterns");
  assert.equal(await text("#nextNote"), "after a pause");
  await sameAsTcp(page, "playing the second song");
  // Nothing sticks out sideways on a phone's width.
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), "no sideways scroll");
  await page.screenshot({ path: path.join(shots, "remote_live.png") });

  // One tap only arms STOP; the show plays on until the second tap.
  await page.tap("#stop");
  assert.equal(await text("#stop"), "TAP AGAIN TO STOP");
  const armed = await text("#clock");
  await until("the clock moving on after one tap", (t) => document.getElementById("clock").textContent !== t, armed);
  assert.equal(await text("#status"), "PLAYING");
  await page.tap("#stop");
  await until("the show stopped", () => document.getElementById("status").textContent === "STOPPED");
  step("STOP took the second tap");
  assert.equal(await text("#stop"), "STOP");
  assert.ok(await page.isDisabled("#stop"));
  assert.ok(await page.isHidden("#playNext"));
  assert.equal(await text("#playSelected"), "RE-PLAY CURRENT SONG");
  assert.ok(await page.isEnabled("#playSelected"));
  await sameAsTcp(page, "stopped in the show");

  // The host hangs (stopped, its sockets open): the page notices the silence by itself, a tap then is
  // never sent, and once the host runs again the page is back by itself.
  const markersShown = (await tcpState()).showMarkerNamesInLiveMode;
  standin("stop");
  const silentFrom = Date.now();
  await until("the page noticing the silent link", () => document.body.classList.contains("offline"));
  step("the page shows NOT CONNECTED " + (Date.now() - silentFrom) + " ms after the host stopped");
  await page.evaluate((shown) => send({ cmd: "OPTIONS_LIVE_MARKERS", enabled: !shown }), markersShown);
  standin("continue");
  const backFrom = Date.now();
  await until("the page back after the host runs again", () => document.body.classList.contains("online"));
  step("the page is back " + (Date.now() - backFrom) + " ms after the host runs again");
  assert.equal((await tcpState()).showMarkerNamesInLiveMode, markersShown, "a tap made while not connected acted");

  // An armed STOP left alone disarms by itself; END SHOW asks for its second tap too.
  await page.tap("#endShow");
  assert.equal(await text("#endShow"), "TAP AGAIN TO END");
  await until("END SHOW disarmed", () => document.getElementById("endShow").textContent === "END SHOW");
  assert.equal(await text("#status"), "STOPPED");

  // The practise view: songs, choices, and the tracks with their folder indentation.
  await page.tap("#tabPractise");
  await until("the practise choices", () => document.querySelectorAll("#song option").length === 7);
  assert.deepEqual((await page.$$eval("#song option", (o) => o.map((x) => x.textContent))).slice(0, 2),
                   ["Opening Night - 03:00", "Neon Rivers - 03:30"]);
  await page.selectOption("#rate", "6");  // 0.80
  // After a reload the page knows only what the module says: the rate took.
  await page.reload();
  await until("the link after the reload", () => document.body.classList.contains("online"));
  await page.tap("#tabPractise");
  await until("the practise rate from the module", () => document.getElementById("rate").value === "6");
  step("the practise rate set from the page");

  await until("the tracks", () => document.querySelectorAll("#tracks li").length === 12);
  const indent = await page.$$eval("#tracks li .name", (names) =>
    Object.fromEntries(names.map((n) => [n.textContent, parseFloat(getComputedStyle(n).paddingLeft)])));
  assert.equal(indent["Click"], 0);
  assert.ok(indent["Kick"] > indent["Drums"] && indent["Drums"] > 0, JSON.stringify(indent));
  assert.ok(indent["Overheads"] === indent["Kick"] && indent["Bass"] === indent["Drums"], JSON.stringify(indent));
  assert.ok(await page.$eval("#tracks li:nth-child(10) .ms.m", (b) => b.classList.contains("on")), "Pad is muted");
  await page.tap("#tracks li:first-child .ms.m");
  await until("Click muted", () => document.querySelector("#tracks li:first-child .ms.m").classList.contains("on"));
  step("a track muted from the practise view");
  await page.screenshot({ path: path.join(shots, "remote_practise.png"), fullPage: true });

  // The host restarts (here on the project without one song's region): the page says so, then
  // finds the module again by itself and shows the song as missing.
  await page.tap("#tabLive");
  assert.equal(await page.locator("#setlist li.missing").count(), 0);
  standin("restart");
  const answer = (await input.next()).value;
  assert.match(answer, /^tcp \d+$/);
  tcpPort = Number(answer.split(" ")[1]);
  await until("the page noticing the lost link", () => document.body.classList.contains("offline"), undefined, 30000);
  step("the page shows NOT CONNECTED while the host restarts");
  await until("the link again after the restart", () => document.body.classList.contains("online"), undefined, 60000);
  await until("the setlist after the restart", () => document.querySelectorAll("#setlist li").length === 8);
  step("the page reconnected by itself");
  const missing = page.locator("#setlist li.missing .name");
  assert.equal(await missing.count(), 1);
  // The sixth row held the song; the module names an item by its region's number once the name is gone.
  assert.equal(await page.locator("#setlist li:nth-child(6)").evaluate((li) => li.classList.contains("missing")), true,
               goneSong + " is the missing one");
  assert.match(await missing.textContent(), / \(missing\)$/);
  assert.equal(await missing.evaluate((n) => getComputedStyle(n).color), "rgb(240, 112, 64)");
  step("the song without its region is marked missing");
  await sameAsTcp(page, "after the restart");

  // The page is a web app: its manifest and icon load from the module.
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector("link[rel=manifest]").href)).json());
  assert.equal(manifest.start_url, "/");
  const icon = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, manifest.icons[0].src);
  assert.deepEqual(icon, [192, 192]);
  await page.screenshot({ path: path.join(shots, "remote_reconnected.png") });

  assert.deepEqual(problems, []);
  console.log("ok");
} finally {
  lines.close();
  await browser.close();
}
