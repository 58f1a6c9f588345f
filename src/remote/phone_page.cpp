// The page a phone shows on stage. Everything it shows comes from the messages the module sends
// over the page's WebSocket (lists, fields, beats: remote/page_view.h), kept in one store; names are
// put into the page as text, never as markup.
#include "remote/phone_page.h"

#include "platform/product_names.h"

namespace {

// The raw literal ends at its first closing parenthesis followed by page and a double quote, so
// that sequence must not occur in the page text. Backslashes are not read by the C++ compiler: a
// \n written inside a script string reaches the browser as those two characters and is
// JavaScript's to interpret. The product name is spliced in by closing the literal, naming the
// macro and opening a new literal; the compiler joins neighbouring literals, so the macro has to
// be a string literal itself and the seam adds nothing to the page.
const char kHead[] = R"page(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<meta name="theme-color" content="#151515">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<link rel="manifest" href="/manifest.webmanifest">
<link rel="icon" href="/icon.png">
<link rel="apple-touch-icon" href="/icon.png">
<title>)page" GIGBOLT_NAME R"page( remote</title>
<style>
:root { --bg:#151515; --panel:#222; --line:#333; --text:#f2f2f2; --dim:#a8a8a8; --accent:#e8a33d;
        --go:#1e7a3c; --stop:#b42828; --warn:#b8431a; --missing:#f07040; --lit:#3cc469; color-scheme:dark; }
* { box-sizing:border-box; }
/* The page itself never scrolls on its own: the document is one viewport high, the live view fits it,
   and only the setlist (live) or the view (practise, setup) scrolls, inside its own box. */
html, body { margin:0; height:100%; background:var(--bg); color:var(--text); overflow:hidden;
  font-family:system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; -webkit-text-size-adjust:100%; }
body { display:flex; flex-direction:column; height:100vh; height:100dvh; max-width:640px; margin:0 auto;
  padding:env(safe-area-inset-top) max(12px, env(safe-area-inset-right)) 0 max(12px, env(safe-area-inset-left)); }
header { flex:none; display:flex; flex-wrap:wrap; align-items:center; column-gap:8px; padding-top:6px; }
#dot { width:12px; height:12px; border-radius:6px; background:var(--stop); flex:none; }
body.online #dot { background:var(--lit); }
#project { font-weight:600; overflow:hidden; text-overflow:ellipsis; white-space:nowrap; flex:1; min-width:0;
  line-height:44px; }
#laptopPage { color:var(--dim); font-size:.8rem; white-space:nowrap; }
nav { display:flex; gap:6px; flex:1 0 100%; padding-bottom:8px; }
nav button { flex:1; min-height:44px; font-size:1rem; font-weight:700; letter-spacing:.04em; border-radius:10px;
  background:var(--panel); color:var(--dim); border:1px solid var(--line); }
nav button.on { color:var(--text); border-color:var(--accent); }
#banner { display:none; flex:none; background:var(--warn); color:#fff; font-weight:700; padding:10px 12px;
  border-radius:10px; margin-bottom:8px; }
body.offline #banner { display:block; }
body.offline main { opacity:.45; }
main { flex:1; min-height:0; display:flex; flex-direction:column; }
main > section { flex:1; min-height:0; }
.scroll, #setlist { scrollbar-color:#555 transparent; }
.scroll { overflow-y:auto; -webkit-overflow-scrolling:touch; overscroll-behavior:contain; padding-bottom:16px; }
#liveView { display:flex; flex-direction:column; gap:10px; padding-bottom:10px; }
.col { display:flex; flex-direction:column; gap:10px; min-width:0; }
#liveMain { flex:none; }
#liveSide { flex:1; min-height:0; }
.panel { background:var(--panel); border-radius:14px; padding:12px 14px; }
.scroll .panel { margin-bottom:12px; }
.label { color:var(--dim); font-size:.78rem; font-weight:700; letter-spacing:.1em; }
#status { font-size:1.05rem; font-weight:800; letter-spacing:.08em; color:var(--accent); }
#status.playing { color:var(--lit); }
.clamp2 { display:-webkit-box; -webkit-box-orient:vertical; -webkit-line-clamp:2; overflow:hidden; }
.clamp1 { display:-webkit-box; -webkit-box-orient:vertical; -webkit-line-clamp:1; overflow:hidden; }
#current { font-size:2.3rem; font-weight:800; line-height:1.1; margin:2px 0 4px; overflow-wrap:anywhere; }
#section { font-size:1.25rem; color:var(--accent); min-height:1.25em; overflow-wrap:anywhere; }
#next { font-size:1.6rem; font-weight:700; line-height:1.15; overflow-wrap:anywhere; }
#nextNote { color:var(--dim); font-size:.9rem; }
#notice { color:var(--warn); font-weight:700; margin-top:6px; overflow-wrap:anywhere; }
#notice:empty { display:none; }
.clocks { display:grid; grid-template-columns:repeat(3, minmax(0, 1fr)); gap:8px; }
.clocks > div { background:var(--panel); border-radius:12px; padding:8px 6px; text-align:center; }
.clock { font-size:clamp(.95rem, 5vw, 1.6rem); white-space:nowrap; font-weight:800; font-variant-numeric:tabular-nums; letter-spacing:.02em; }
.clocks .label { font-size:.7rem; letter-spacing:.05em; white-space:nowrap; }
#delayBox.late { background:var(--stop); }
#delayBox.late .label { color:#fff; }
.buttons { display:grid; gap:8px; }
.row2 { display:grid; grid-template-columns:1fr 1fr; gap:8px; }
button { font:inherit; color:var(--text); touch-action:manipulation; cursor:pointer; }
.big { min-height:64px; border-radius:14px; border:0; font-size:1.15rem; font-weight:800; letter-spacing:.05em;
  background:#3a3a3a; }
.big.go { background:var(--go); color:#fff; }
.big.stop { background:var(--stop); color:#fff; }
.big.armed { background:#fff; color:var(--stop); box-shadow:0 0 0 4px var(--stop) inset; }
.mid { min-height:52px; border-radius:12px; border:0; font-size:1rem; font-weight:800; letter-spacing:.05em;
  background:#3a3a3a; }
.mid.armed { background:#fff; color:var(--stop); box-shadow:0 0 0 3px var(--stop) inset; }
button:disabled { opacity:.35; cursor:default; }
.hidden { display:none !important; }
#setlistPanel { flex:1; min-height:120px; display:flex; flex-direction:column; padding-bottom:4px; }
#setlist { flex:1; min-height:0; overflow-y:auto; -webkit-overflow-scrolling:touch; overscroll-behavior:contain;
  position:relative; margin-top:4px; }
#readyLines li { justify-content:space-between; min-height:48px; }
#readyLines button { min-height:44px; padding:0 12px; font-size:.85rem; flex:none; }
#reportSummary div { padding:4px 2px; }
a.download { display:flex; align-items:center; justify-content:center; margin-top:8px; color:var(--text);
  text-decoration:none; }
ol.list { list-style:none; margin:0; padding:0; }
ol.list li { display:flex; align-items:center; gap:10px; min-height:48px; padding:6px 10px; border-bottom:1px solid var(--line); }
ol.list li:last-child { border-bottom:0; }
#setlist li { cursor:pointer; }
#setlist.locked li { cursor:default; }
ol.list li.current { background:#3b2f1a; border-radius:10px; border-bottom-color:transparent; }
#setlist li.played .name { text-decoration:line-through; color:var(--dim); }
ol.list li.pause .name { color:var(--dim); font-style:italic; }
ol.list li.missing .name { color:var(--missing); }
.num { width:1.8em; color:var(--dim); font-variant-numeric:tabular-nums; text-align:right; flex:none; }
.name { flex:1; min-width:0; overflow-wrap:anywhere; font-size:1.05rem; }
.len { color:var(--dim); font-variant-numeric:tabular-nums; flex:none; }
.auto { color:var(--accent); font-size:.75rem; font-weight:800; flex:none; }
label.field { display:block; margin-bottom:10px; }
select { width:100%; min-height:46px; margin-top:4px; font:inherit; font-size:1rem; color:var(--text);
  background:#2d2d2d; border:1px solid var(--line); border-radius:10px; padding:0 10px; }
.seg { display:grid; grid-template-columns:repeat(3, 1fr); gap:6px; margin-top:4px; }
.seg button, .toggle, .small { min-height:46px; min-width:44px; border-radius:10px; border:1px solid var(--line);
  background:#2d2d2d; font-weight:700; }
.seg button.on, .toggle.on { background:var(--accent); color:#111; border-color:var(--accent); }
#tracks li .name { font-size:1rem; }
.ms { width:48px; min-height:44px; border-radius:8px; border:1px solid #555; background:#333; font-weight:800; flex:none; }
.ms.m.on { background:var(--stop); border-color:#dc4646; }
.ms.s.on { background:#be9b1e; border-color:#ebc846; color:#111; }
footer { flex:none; color:var(--dim); font-size:.7rem; text-align:center; margin:0 0 4px; }
h2 { font-size:.85rem; letter-spacing:.12em; color:var(--dim); margin:16px 2px 8px; }
.line { display:flex; gap:8px; align-items:center; }
.line > select, .line > .grow { flex:1; min-width:0; }
.line select { margin-top:0; }
.rowButtons { display:flex; gap:4px; flex:none; margin-left:auto; }
/* A setup row keeps room for the song's name: its buttons go to a line of their own when needed. */
#setupList li { flex-wrap:wrap; row-gap:4px; }
#setupList li .name { flex:1 1 8em; }
.rowButtons button { min-width:44px; min-height:44px; padding:0 6px; }
.check { display:flex; align-items:center; gap:12px; min-height:48px; width:100%; text-align:left; padding:6px 10px;
  background:#2d2d2d; border:1px solid var(--line); border-radius:10px; margin-bottom:8px; font-weight:600; }
.check::before { content:""; flex:none; width:26px; height:26px; border-radius:6px; border:2px solid var(--dim); }
.check.on::before { background:var(--accent); border-color:var(--accent);
  box-shadow:inset 0 0 0 4px #2d2d2d; }
#warning { color:#fff; background:var(--stop); font-weight:800; border-radius:10px; padding:8px 10px; margin-top:8px; }
#setupNote { color:var(--dim); font-size:.9rem; margin-top:6px; }
#toast { position:fixed; left:12px; right:12px; bottom:16px; background:#000e; color:#fff; padding:12px;
  border-radius:10px; text-align:center; display:none; z-index:2; }
/* Landscape, from a phone on its side to a tablet: two columns, everything of the live view at once. */
@media (orientation: landscape) {
  body { max-width:1280px; }
  nav { flex:0 1 26rem; order:2; padding-bottom:6px; }
  #laptopPage { order:3; }
  #liveView { flex-direction:row; gap:12px; }
  #liveView > .col { flex:1 1 0; min-height:0; }
  #liveMain { overflow:hidden; }
}
/* Short screens on their side (844 x 390, 740 x 360): smaller type and buttons that still take a thumb. */
@media (orientation: landscape) and (max-height: 560px) {
  header { padding-top:2px; }
  nav { padding-bottom:4px; }
  #banner { padding:6px 10px; margin-bottom:6px; }
  #liveView { gap:8px; padding-bottom:6px; }
  .col { gap:6px; }
  .panel { padding:8px 12px; }
  #status { font-size:.95rem; }
  #current { font-size:1.6rem; }
  #section { font-size:1.05rem; }
  #next { font-size:1.2rem; }
  #nextNote { font-size:.8rem; }
  .clocks { gap:6px; }
  .clocks > div { padding:4px 4px; }
  .clock { font-size:1.25rem; }
  .buttons { gap:6px; }
  .row2 { gap:6px; }
  .big { min-height:48px; font-size:1.05rem; }
  .mid { min-height:44px; font-size:.95rem; }
  #setlistPanel { min-height:0; }
  ol.list li { min-height:44px; padding:4px 8px; }
}
</style>
</head>
)page";

// The markup starts in the state the script would give it without a link: body is offline, the
// live view is shown and its tab is on, the other two views are hidden. showView() runs only on a
// tap, so nothing corrects these classes at load, and a change of the first view must be made in
// both the section and its tab. The body and html elements are closed at the end of kScript, not
// here.
const char kBody[] = R"page(<body class="offline">
<header><span id="dot"></span><span id="project">)page" GIGBOLT_NAME
                     R"page(</span><span id="laptopPage"></span>
<nav><button id="tabLive" class="on">LIVE</button><button id="tabPractise">PRACTISE</button><button id="tabSetup">SETUP</button></nav></header>
<div id="banner">NOT CONNECTED TO GIGBOLT <span id="problem"></span></div>
<main>
<section id="liveView">
  <div class="col" id="liveMain">
    <div class="panel">
      <div id="status">SHOW READY</div>
      <div class="label" style="margin-top:6px">NOW <span id="position"></span></div>
      <div id="current" class="clamp2">-</div>
      <div id="section" class="clamp1"></div>
      <div class="label" style="margin-top:6px">NEXT</div>
      <div id="next" class="clamp1">-</div>
      <div id="nextNote"></div>
      <div id="notice"></div>
    </div>
    <div class="clocks">
      <div><div class="label">SHOW CLOCK</div><div class="clock" id="clock">00:00:00</div></div>
      <div><div class="label">REMAINING</div><div class="clock" id="remaining">00:00:00</div></div>
      <div id="delayBox"><div class="label">DELAY</div><div class="clock" id="delay">ON TIME</div></div>
    </div>
  </div>
  <div class="col" id="liveSide">
    <div class="buttons">
      <div class="row2"><button class="mid" id="startShow">START SHOW</button><button class="mid" id="endShow">END SHOW</button></div>
      <button class="big go" id="playNext">PLAY NEXT SONG</button>
      <button class="big go" id="playSelected">PLAY SELECTED SONG</button>
      <button class="big stop" id="stop">STOP</button>
    </div>
    <div class="panel hidden" id="readyPanel"><div class="label" id="readyHeadline">READY</div>
      <ol class="list" id="readyLines"></ol></div>
    <div class="panel hidden" id="reportPanel"><div class="label">SHOW REPORT</div><div id="reportSummary"></div>
      <a class="mid download" id="reportCsv" download="show-report.csv">DOWNLOAD CSV</a></div>
    <div class="panel" id="setlistPanel"><div class="label">SETLIST</div><ol class="list" id="setlist"></ol></div>
  </div>
</section>
<section id="practiseView" class="scroll hidden">
  <div class="panel">
    <label class="field"><span class="label">SONG</span><select id="song"></select></label>
    <label class="field"><span class="label">START</span><select id="startChoice"></select></label>
    <label class="field"><span class="label">STOP</span><select id="stopChoice"></select></label>
    <label class="field"><span class="label">RATE</span><select id="rate"></select></label>
    <div class="row2" style="margin-bottom:10px">
      <button class="toggle" id="loop">LOOP</button>
      <div><span class="label">COUNT-IN</span>
        <div class="seg" id="precount"><button data-beats="0">OFF</button><button data-beats="4">4</button><button data-beats="8">8</button></div></div>
    </div>
    <div class="row2"><button class="big go" id="practisePlay">PLAY</button><button class="big stop" id="practiseStop">STOP</button></div>
    <div id="practiseStatus" class="label" style="margin-top:8px"></div>
  </div>
  <h2>MARKERS</h2>
  <div class="panel"><ol class="list" id="markers"></ol></div>
  <h2>SOUND-CHECK TRACKS</h2>
  <div class="panel"><ol class="list" id="tracks"></ol></div>
</section>
<section id="setupView" class="scroll hidden">
  <div class="panel">
    <label class="field"><span class="label">SHOW DURATION</span><select id="duration"></select></label>
    <button class="check" id="timedStart">AUTO-START SHOW</button>
    <div class="line"><span class="label">START TIME</span>
      <select id="startHour" aria-label="start hour"></select><span class="label">H</span>
      <select id="startMinute" aria-label="start minute"></select><span class="label">M</span></div>
    <div id="setupNote"></div>
  </div>
  <div class="panel">
    <div class="line"><select id="addRegion" aria-label="song to add"></select><button class="small" id="addSong">+ ADD</button></div>
    <button class="small" id="addPause" style="width:100%;margin-top:8px">+ ADD PAUSE MARKER</button>
    <div class="line label" style="margin-top:10px"><span class="grow" id="songCount">SONGS: 0</span><span id="musicTime">MUSIC TIME: 00:00:00</span></div>
    <div id="warning" class="hidden"></div>
  </div>
  <div class="panel"><ol class="list" id="setupList"></ol></div>
  <h2>OPTIONS</h2>
  <div class="panel">
    <button class="check" id="optMarkers">Show marker names along with song names in LIVE MODE</button>
    <button class="check" id="optTimeSig">Show Time Signature and BPM</button>
  </div>
</section>
</main>
<footer id="version"></footer>
<div id="toast"></div>
)page";

// Data takes one path: connect() opens the socket, its onmessage parses the text, take() files it
// into store.state through put(), and render() redraws every view from link.state. Taps go the
// other way through send() and leave the state alone; a button such as LOOP lights up when the
// module reports the new value, not when it is tapped. connect() and render() are called last
// because they read let and const variables that are declared further down than the functions
// using them, and reading one before its declaration has run throws.
const char kScript[] = R"page(<script>
"use strict";
const $ = (id) => document.getElementById(id);
const RATES = [0.50,0.55,0.60,0.65,0.70,0.75,0.80,0.85,0.90,0.95,1.00,1.05,1.10,1.15,1.20,1.25,1.30,1.35,1.40,1.45,1.50];
const CONFIRM_MS = 3000;
// Silence for this long means the link or the module is gone; the module speaks at least once a second.
const SILENT_MS = 3000;
// A tap is sent only while the module was heard this recently, so it never waits in a dead link to
// arrive much later.
const FRESH_MS = 1500;
let link = { connected: false, state: null };
const drawn = {};  // what each list was last built from, so a list is rebuilt only when it changes

function pad(n) { return String(n).padStart(2, "0"); }
function wholeSeconds(s) { return (typeof s === "number" && s > 0) ? Math.trunc(s) : 0; }
function hms(s) { s = wholeSeconds(s); return pad(Math.trunc(s / 3600)) + ":" + pad(Math.trunc(s % 3600 / 60)) + ":" + pad(s % 60); }
function mmss(s) { s = wholeSeconds(s); return pad(Math.trunc(s / 60)) + ":" + pad(s % 60); }
function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}
function arr(v) { return Array.isArray(v) ? v : []; }
function obj(v) { return (v && typeof v === "object" && !Array.isArray(v)) ? v : {}; }

let toastTimer = 0;
function toast(text, ms) {
  const t = $("toast");
  t.textContent = text;
  t.style.display = "block";
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { t.style.display = "none"; }, ms || 2500);
}

// Every command is one line of the module's protocol, sent as one WebSocket message.
function send(command) {
  if (link.connected && socket && socket.readyState === WebSocket.OPEN && performance.now() - heardAt < FRESH_MS) {
    socket.send(JSON.stringify(command));
  } else {
    toast("not sent: not connected to )page" GIGBOLT_NAME R"page(");
  }
}

// A button that acts only on a second tap within a few seconds: a stray touch cannot stop the show.
function confirmed(button, armedText, action) {
  let timer = 0;
  button.dataset.text = button.textContent;
  const disarm = () => { clearTimeout(timer); timer = 0; button.classList.remove("armed"); button.textContent = button.dataset.text; };
  button.disarm = disarm;
  button.addEventListener("click", () => {
    if (button.disabled) return;
    if (timer) { disarm(); action(); return; }
    button.classList.add("armed");
    button.textContent = armedText;
    timer = setTimeout(disarm, CONFIRM_MS);
  });
}

function setButton(button, shown, enabled, text) {
  button.classList.toggle("hidden", !shown);
  const usable = shown && enabled && link.connected;
  if (!usable && button.disarm) button.disarm();
  button.disabled = !usable;
  if (text !== undefined && !button.classList.contains("armed")) { button.textContent = text; button.dataset.text = text; }
}

// The live page's transport rules, the same as the window's.
function liveButtons(s) {
  const status = s.showStatus, playing = s.playing === true;
  const count = arr(s.setlist).length, current = s.currentIndex;
  const b = {
    startShow: { shown: true, enabled: status !== "LIVE" },
    endShow: { shown: true, enabled: status === "LIVE" },
    playNext: { shown: false, enabled: false },
    playSelected: { shown: false, enabled: false, text: "PLAY SELECTED SONG" },
    stop: { shown: false, enabled: false },
    listEnabled: !playing,
  };
  if (status === "LIVE") {
    const next = s.liveTransport !== "SELECTED" && s.liveTransport !== "REPLAY";
    b.playNext = { shown: next, enabled: next && !playing && current >= 0 && current < count - 1 };
    b.playSelected = { shown: !next, enabled: !next && !playing,
                       text: s.liveTransport === "REPLAY" ? "RE-PLAY CURRENT SONG" : "PLAY SELECTED SONG" };
    b.stop = { shown: true, enabled: playing };
  } else if (status === "FINISHED") {
    b.playSelected = { shown: true, enabled: !playing, text: "PLAY SELECTED SONG" };
    b.stop = { shown: true, enabled: playing };
  }
  return b;
}

function statusText(s) {
  if (s.showStatus === "LIVE") return s.playing ? "PLAYING" : "STOPPED";
  if (s.showStatus === "FINISHED") return "SHOW FINISHED";
  return "SHOW READY";
}

const PAGE_NAMES = { MODE_SELECT: "menu", LIVE: "live", SETLIST_SETUP: "setup", PRACTISE: "practise", ABOUT: "about",
                     OPTIONS: "options", SOUND_CHECK: "sound-check", FINISHED: "finished" };

function renderLive(s) {
  const items = arr(s.setlist);
  const current = (typeof s.currentIndex === "number" && s.currentIndex >= 0 && s.currentIndex < items.length) ? s.currentIndex : -1;
  $("status").textContent = statusText(s);
  $("status").classList.toggle("playing", s.showStatus === "LIVE" && s.playing === true);
  const item = current >= 0 ? obj(items[current]) : null;
  $("current").textContent = item ? (item.pause ? "PAUSE" : String(item.name)) : "-";
  $("position").textContent = current >= 0 ? (current + 1) + " / " + items.length : "";
  $("section").textContent = typeof s.currentMarkerName === "string" ? s.currentMarkerName : "";
  let next = "-", pauseFirst = false;
  for (let i = current + 1; current >= 0 && i < items.length; i++) {
    const it = obj(items[i]);
    if (it.pause) { pauseFirst = true; continue; }
    next = String(it.name);
    break;
  }
  $("next").textContent = next;
  $("nextNote").textContent = next !== "-" && pauseFirst ? "after a pause" : "";
  $("notice").textContent = typeof s.notice === "string" ? s.notice : "";
  $("clock").textContent = hms(s.showElapsed);
  $("remaining").textContent = hms(s.showRemaining);
  const late = s.hasDelay === true;
  $("delay").textContent = late ? hms(s.delaySeconds) : "ON TIME";
  $("delayBox").classList.toggle("late", late);

  const b = liveButtons(s);
  for (const id of ["startShow", "endShow", "playNext", "playSelected", "stop"]) setButton($(id), b[id].shown, b[id].enabled, b[id].text);

  const list = $("setlist");
  list.classList.toggle("locked", !b.listEnabled || !link.connected);
  // A song whose region is no longer in the project is shown, marked, so the band sees the gap.
  const regionIds = new Set(arr(s.regions).map((r) => obj(r).id));
  const key = JSON.stringify([items.map((it) => [it.name, it.pause, it.autoStart, it.played, it.duration,
                                                 regionIds.has(it.regionId)]), current]);
  if (drawn.setlist === key) return;
  drawn.setlist = key;
  list.replaceChildren();
  let number = 0;
  items.forEach((raw, index) => {
    const it = obj(raw);
    const row = el("li");
    if (it.pause) {
      row.classList.add("pause");
      row.append(el("span", "num", ""), el("span", "name", "PAUSE"));
    } else {
      number += 1;
      const missing = !regionIds.has(it.regionId);
      row.append(el("span", "num", String(number)), el("span", "name", String(it.name) + (missing ? " (missing)" : "")),
                 el("span", "len", mmss(it.duration)));
      if (missing) row.classList.add("missing");
    }
    if (it.autoStart) row.append(el("span", "auto", "AUTO"));
    if (it.played === true) row.classList.add("played");
    if (index === current) row.classList.add("current");
    row.addEventListener("click", () => {
      if (!link.connected || list.classList.contains("locked") || index === current) return;
      send({ cmd: "LIVE_SELECT", index: index });
    });
    list.append(row);
  });
  keepInBox(list, list.children[current]);
}

// Scrolls the setlist's own box, never the page, so the current row is in view.
function keepInBox(box, row) {
  if (!row) return;
  const top = row.offsetTop, bottom = top + row.offsetHeight;
  if (top < box.scrollTop) box.scrollTop = top;
  else if (bottom > box.scrollTop + box.clientHeight) box.scrollTop = bottom - box.clientHeight;
}

function fillSelect(select, key, options, value) {
  if (drawn[select.id] !== key) {
    drawn[select.id] = key;
    select.replaceChildren(...options.map(([v, text]) => { const o = el("option", "", text); o.value = String(v); return o; }));
  }
  if (document.activeElement !== select && select.value !== String(value)) select.value = String(value);
}

function renderPractise(s) {
  const p = obj(s.practise);
  const regions = arr(s.regions).map(obj);
  const markers = arr(p.markers).map(obj);
  const active = p.active === true;
  const region = regions.find((r) => r.id === p.regionId);
  const start = region ? region.start : 0;

  fillSelect($("song"), JSON.stringify(regions.map((r) => [r.id, r.name, r.duration])),
             regions.map((r) => [r.id, (r.name ? String(r.name) : "Song") + " - " + mmss(r.duration)]), p.regionId);
  const markerText = (m) => hms(m.position - start) + " - " + (m.name ? String(m.name) : "Marker");
  const starts = [];
  if (markers.length === 0 || Math.abs(markers[0].position - start) > 1e-6) starts.push([-2, "START OF SONG"]);
  markers.forEach((m, i) => starts.push([i, markerText(m)]));
  const stops = [[-1, "END OF SONG"]].concat(markers.map((m, i) => [i, markerText(m)]));
  const choiceValue = (list, wanted) => list.some(([v]) => v === wanted) ? wanted : list[0][0];
  fillSelect($("startChoice"), JSON.stringify(starts), starts, choiceValue(starts, p.startChoice));
  fillSelect($("stopChoice"), JSON.stringify(stops), stops, choiceValue(stops, p.stopChoice));
  let nearest = 10;
  RATES.forEach((r, i) => { if (Math.abs(p.rate - r) < Math.abs(p.rate - RATES[nearest])) nearest = i; });
  fillSelect($("rate"), "rates", RATES.map((r, i) => [i, i === 10 ? "1.00 (normal)" : r.toFixed(2)]), nearest);

  for (const id of ["song", "startChoice", "stopChoice"]) $(id).disabled = active || !link.connected;
  $("rate").disabled = !link.connected;
  $("loop").classList.toggle("on", p.loop === true);
  $("loop").disabled = active || !link.connected;
  for (const b of $("precount").children) {
    b.classList.toggle("on", Number(b.dataset.beats) === p.precountBeats);
    b.disabled = active || !link.connected;
  }
  $("practisePlay").disabled = active || !link.connected;
  $("practiseStop").disabled = !active || !link.connected;
  $("practiseStatus").textContent = p.countingIn ? "COUNTING IN" : p.playing ? "PLAYING " + hms(p.elapsed) : active ? "STARTING" : "";

  const mkey = JSON.stringify([markers.map((m) => [m.name, m.position]), p.currentMarker, start]);
  if (drawn.markers !== mkey) {
    drawn.markers = mkey;
    const list = $("markers");
    list.replaceChildren();
    if (markers.length === 0) list.append(el("li", "", "(NO MARKERS IN SONG)"));
    markers.forEach((m, i) => {
      const row = el("li", i === p.currentMarker ? "current" : "");
      row.append(el("span", "len", hms(m.position - start)), el("span", "name", m.name ? String(m.name) : "Marker"));
      list.append(row);
    });
  }

  const tracks = arr(s.soundCheck).map(obj);
  const tkey = JSON.stringify([tracks, link.connected]);
  if (drawn.tracks === tkey) return;
  drawn.tracks = tkey;
  const list = $("tracks");
  list.replaceChildren();
  tracks.forEach((t) => {
    const row = el("li");
    const name = el("span", "name", String(t.name));
    name.style.paddingLeft = (1.4 * Math.max(0, Number(t.indentLevel) || 0)) + "em";
    const mute = el("button", "ms m" + (t.muted ? " on" : ""), "M");
    const solo = el("button", "ms s" + (t.soloed ? " on" : ""), "S");
    mute.disabled = solo.disabled = !link.connected;
    mute.addEventListener("click", () => send({ cmd: "PROJECT_TRACK_MUTE", trackIndex: t.trackIndex, muted: !t.muted }));
    solo.addEventListener("click", () => send({ cmd: "PROJECT_TRACK_SOLO", trackIndex: t.trackIndex, soloed: !t.soloed }));
    row.append(name, mute, solo);
    list.append(row);
  });
}

// The setup page of the window, with the same rules: the setlist and the show's settings change only
// while no music plays (no song, no practise run), and are shown disabled while it does.
const DURATIONS = [];
for (let m = 5; m <= 480; m += 5) DURATIONS.push(m);
function durationText(m) { return m <= 59 ? m + "min" : Math.trunc(m / 60) + "h" + pad(m % 60) + "min"; }
function songTitle(item) { return item.name ? String(item.name) : "Song " + item.regionId; }

function renderSetup(s) {
  const items = arr(s.setlist).map(obj);
  const regions = arr(s.regions).map(obj);
  const setup = obj(s.setup);
  const music = s.playing === true || obj(s.practise).active === true;
  const editable = link.connected && !music;
  $("setupNote").textContent = music && link.connected ? "The setlist cannot be changed while music plays." : "";

  let wanted = Number(setup.durationMinutes) || 0, entry = 0;
  DURATIONS.forEach((m, i) => { if (Math.abs(m - wanted) < Math.abs(DURATIONS[entry] - wanted)) entry = i; });
  fillSelect($("duration"), "durations", DURATIONS.map((m, i) => [i, durationText(m)]), entry);
  fillSelect($("startHour"), "hours", Array.from({ length: 24 }, (_, h) => [h, pad(h)]), Number(s.autoStartHour) || 0);
  fillSelect($("startMinute"), "minutes", Array.from({ length: 60 }, (_, m) => [m, pad(m)]), Number(s.autoStartMinute) || 0);
  $("timedStart").classList.toggle("on", s.autoStartShow === true);
  for (const id of ["duration", "timedStart", "startHour", "startMinute", "addPause"]) $(id).disabled = !editable;

  const taken = new Set(items.filter((it) => !it.pause).map((it) => it.regionId));
  const offered = regions.filter((r) => !taken.has(r.id));
  const choices = offered.length ? offered.map((r) => [r.id, (r.name ? String(r.name) : "Song") + " - " + mmss(r.duration)])
                                 : [[-1, "All songs are already in the setlist"]];
  fillSelect($("addRegion"), JSON.stringify(choices), choices, $("addRegion").value !== "" &&
             choices.some(([v]) => String(v) === $("addRegion").value) ? Number($("addRegion").value) : choices[0][0]);
  $("addRegion").disabled = !editable || !offered.length;
  $("addSong").disabled = !editable || !offered.length;

  const known = new Set(regions.map((r) => r.id));
  let musicSeconds = 0, songs = 0;
  items.forEach((it) => { if (!it.pause) { songs += 1; musicSeconds += Number(it.duration) || 0; } });
  $("songCount").textContent = "SONGS: " + songs;
  $("musicTime").textContent = "MUSIC TIME: " + (typeof setup.musicTime === "string" ? setup.musicTime : hms(musicSeconds));
  const over = musicSeconds - wanted * 60;
  $("warning").classList.toggle("hidden", !(over > 0));
  $("warning").textContent = over > 0 ? "THE SETLIST EXCEEDS THE SET TIME BY " + hms(over) : "";

  $("optMarkers").classList.toggle("on", s.showMarkerNamesInLiveMode === true);
  $("optTimeSig").classList.toggle("on", s.showTimeSignatureAndBpm === true);
  $("optMarkers").disabled = $("optTimeSig").disabled = !link.connected;

  const key = JSON.stringify([items.map((it) => [it.name, it.regionId, it.pause, it.autoStart, it.duration, known.has(it.regionId)]),
                              editable]);
  if (drawn.setup === key) return;
  drawn.setup = key;
  const list = $("setupList");
  list.replaceChildren();
  if (!items.length) list.append(el("li", "", "The setlist is empty: add a song above."));
  let number = 0;
  items.forEach((it, index) => {
    const row = el("li");
    const buttons = el("span", "rowButtons");
    const button = (text, label, cmd, on) => {
      const b = el("button", "small" + (on ? " on toggle" : ""), text);
      b.setAttribute("aria-label", label);
      b.disabled = !editable;
      b.addEventListener("click", () => send({ cmd: cmd, index: index }));
      buttons.append(b);
    };
    if (it.pause) {
      row.classList.add("pause");
      row.append(el("span", "num", ""), el("span", "name", "PAUSE"), el("span", "len", "--:--"));
    } else {
      number += 1;
      const missing = !known.has(it.regionId);
      if (missing) row.classList.add("missing");
      row.append(el("span", "num", pad(number)), el("span", "name", songTitle(it) + (missing ? " (missing)" : "")),
                 el("span", "len", mmss(it.duration)));
      // A song that opens the set or follows a song may start by itself after the one before.
      if (index === 0 || !items[index - 1].pause) button("A", "auto-start", "SETUP_TOGGLE_AUTOSTART", it.autoStart === true);
    }
    button("\u25B2", "move up", "SETUP_MOVE_UP");
    button("\u25BC", "move down", "SETUP_MOVE_DOWN");
    button("\u2715", "remove", "SETUP_REMOVE");
    row.append(buttons);
    list.append(row);
  });
}

)page" R"page(
// Before a show: the ready check, each line with its fix where the module can put it right (not while
// music plays). After it: the report's summary and its CSV file.
function renderBookends(s) {
  const ready = obj(s.ready), report = obj(s.report);
  const prepared = s.showStatus === "PREPARED" && ready.read === true;
  $("readyPanel").classList.toggle("hidden", !prepared);
  if (prepared) {
    const lines = typeof ready.lines === "string" && ready.lines !== "" ? ready.lines.split("\n") : [];
    const fixes = typeof ready.fixes === "string" && ready.fixes !== "" ? ready.fixes.split(",").map(Number) : [];
    $("readyHeadline").textContent = typeof ready.headline === "string" ? ready.headline : "READY";
    const p = obj(s.practise);
    const musicPlays = s.playing === true || p.active === true || p.countingIn === true;
    const key = JSON.stringify([lines, fixes, musicPlays, link.connected]);
    if (drawn.ready !== key) {
      drawn.ready = key;
      const list = $("readyLines");
      list.replaceChildren();
      lines.forEach((text, i) => {
        const row = el("li");
        row.append(el("span", "name", text));
        const fix = fixes[i] || 0;
        if (FIX_TEXTS[fix]) {
          const button = el("button", "mid", FIX_TEXTS[fix]);
          button.disabled = musicPlays || !link.connected;
          button.addEventListener("click", () => { if (!button.disabled) send({ cmd: "READY_FIX", fix: fix }); });
          row.append(button);
        }
        list.append(row);
      });
    }
  }
  const summary = typeof report.summary === "string" ? report.summary : "";
  const finished = s.showStatus === "FINISHED" && summary !== "";
  $("reportPanel").classList.toggle("hidden", !finished);
  if (!finished) return;
  if (drawn.report !== summary) {
    drawn.report = summary;
    $("reportSummary").replaceChildren(...summary.split("\n").map((line) => el("div", "", line)));
  }
  const csv = typeof report.csv === "string" ? report.csv : "";
  if (drawn.csv !== csv) {
    drawn.csv = csv;
    if (drawn.csvUrl) URL.revokeObjectURL(drawn.csvUrl);
    drawn.csvUrl = URL.createObjectURL(new Blob([csv], { type: "text/csv" }));
    $("reportCsv").href = drawn.csvUrl;
  }
  $("reportCsv").download = typeof report.file === "string" && report.file !== "" ? report.file : "show-report.csv";
}

// The fixes by the numbers the module gives them.
const FIX_TEXTS = { 1: "UNMUTE ALL", 2: "UNSOLO ALL", 3: "UNMUTE", 4: "RATE 1.0", 5: "REPEAT OFF", 6: "CLEAR",
                    7: "METRONOME OFF" };

function render() {
  keepScreenOn(link.connected && obj(link.state).showStatus === "LIVE");
  document.body.classList.toggle("online", link.connected);
  document.body.classList.toggle("offline", !link.connected);
  $("problem").textContent = link.connected ? "" : (link.problem ? "— " + link.problem : "— trying…");
  const s = obj(link.state);
  $("project").textContent = typeof s.projectName === "string" ? s.projectName : ")page" GIGBOLT_NAME
                       R"page(";
  $("laptopPage").textContent = PAGE_NAMES[s.page] ? "laptop: " + PAGE_NAMES[s.page] : "";
  $("version").textContent = store.version ? ")page" GIGBOLT_NAME R"page( " + store.version : "";
  renderLive(s);
  renderBookends(s);
  renderPractise(s);
  renderSetup(s);
}

const VIEWS = { live: ["liveView", "tabLive"], practise: ["practiseView", "tabPractise"], setup: ["setupView", "tabSetup"] };
function showView(name) {
  for (const [view, [section, tab]] of Object.entries(VIEWS)) {
    $(section).classList.toggle("hidden", view !== name);
    $(tab).classList.toggle("on", view === name);
  }
}
for (const [view, [, tab]] of Object.entries(VIEWS)) $(tab).addEventListener("click", () => showView(view));
$("startShow").addEventListener("click", () => send({ cmd: "LIVE_START_SHOW" }));
confirmed($("endShow"), "TAP AGAIN TO END", () => send({ cmd: "LIVE_END_SHOW" }));
$("playNext").addEventListener("click", () => send({ cmd: "LIVE_PLAY_NEXT" }));
$("playSelected").addEventListener("click", () => send({ cmd: "LIVE_REPLAY" }));
confirmed($("stop"), "TAP AGAIN TO STOP", () => send({ cmd: "LIVE_STOP" }));
$("song").addEventListener("change", (e) => send({ cmd: "PRACTISE_REGION", index: Number(e.target.value) }));
$("startChoice").addEventListener("change", (e) => send({ cmd: "PRACTISE_START", index: Number(e.target.value) }));
$("stopChoice").addEventListener("change", (e) => send({ cmd: "PRACTISE_STOP_POINT", index: Number(e.target.value) }));
$("rate").addEventListener("change", (e) => send({ cmd: "PRACTISE_RATE", rate: RATES[Number(e.target.value)] }));
$("loop").addEventListener("click", () => send({ cmd: "PRACTISE_LOOP", enabled: !(obj(obj(link.state).practise).loop === true) }));
for (const b of $("precount").children) b.addEventListener("click", () => send({ cmd: "PRACTISE_PRECOUNT", beats: Number(b.dataset.beats) }));
$("practisePlay").addEventListener("click", () => send({ cmd: "PRACTISE_PLAY" }));
$("practiseStop").addEventListener("click", () => send({ cmd: "PRACTISE_STOP" }));
$("duration").addEventListener("change", (e) => send({ cmd: "SETUP_DURATION", minutes: DURATIONS[Number(e.target.value)] }));
$("timedStart").addEventListener("click", () => send({ cmd: "SETUP_AUTOSTART_SHOW", enabled: obj(link.state).autoStartShow !== true }));
for (const id of ["startHour", "startMinute"])
  $(id).addEventListener("change", () => send({ cmd: "SETUP_AUTOSTART_TIME", hour: Number($("startHour").value), minute: Number($("startMinute").value) }));
$("addSong").addEventListener("click", () => {
  const regionId = Number($("addRegion").value);
  if (regionId >= 0) send({ cmd: "SETUP_ADD_REGION", regionId: regionId });
});
$("addPause").addEventListener("click", () => send({ cmd: "SETUP_ADD_PAUSE" }));
$("optMarkers").addEventListener("click", () => send({ cmd: "OPTIONS_LIVE_MARKERS", enabled: obj(link.state).showMarkerNamesInLiveMode !== true }));
$("optTimeSig").addEventListener("click", () => send({ cmd: "OPTIONS_TIME_SIG_BPM", enabled: obj(link.state).showTimeSignatureAndBpm !== true }));

// What the module has sent, kept in the shape of its state line: every view renders from `state`.
// A NOW message sets fields ("practise.rate" is the member "rate" of "practise"); a LIST message sets
// a list, at the place this table names (a list not named here goes under its own name).
const LIST_PLACES = { markers: "practise.markers" };
const store = { version: "", state: {} };
function put(target, path, value) {
  const parts = path.split(".");
  let at = target;
  for (const part of parts.slice(0, -1)) {
    if (!at[part] || typeof at[part] !== "object" || Array.isArray(at[part])) at[part] = {};
    at = at[part];
  }
  at[parts[parts.length - 1]] = value;
}
function take(message) {
  if (!message || typeof message !== "object") return false;
  if (message.type === "HELLO") {
    store.version = typeof message.version === "string" ? message.version : "";
    store.state = {};
    link = { connected: false, problem: link.problem, state: link.state };
    return false;
  }
  if (message.type === "LIST" && typeof message.name === "string" && Array.isArray(message.items)) {
    put(store.state, LIST_PLACES[message.name] || message.name, message.items);
    return true;
  }
  if (message.type !== "NOW") return false;
  let changed = false;
  for (const key of Object.keys(message)) {
    if (key === "type") continue;
    put(store.state, key, message[key]);
    changed = true;
  }
  return changed;
}

// The link to the module: one WebSocket, made again by itself whenever it is lost (the host
// restarted, the network dropped). The module speaks at least once a second; a socket that has not
// been heard from for SILENT_MS, open or still opening, is dropped and another one made. A module
// that came back on another port of its range (another program took this one) is found there: the
// ports are tried in turn, the one last heard from first, and a port that never answers is given up
// like a silent socket.
const PORTS = [];
for (let p = 48194; p <= 48203; p++) PORTS.push(p);
let socket = null;
let heardAt = 0;
let retryMs = 250;
let livePort = Number(location.port) || 80;
let tried = [];
let heard = false;
function connect() {
  if (!tried.length) tried = [livePort].concat(PORTS.filter((p) => p !== livePort));
  const port = tried.shift();
  heard = false;
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.hostname + ":" + port + "/ws");
  socket = ws;
  heardAt = performance.now();
  ws.onmessage = (e) => {
    if (socket !== ws) return;
    let message;
    try { message = JSON.parse(e.data); } catch (err) { return; }
    heardAt = performance.now();
    retryMs = 250;
    if (!heard) { heard = true; livePort = port; tried = []; }
    const changed = take(message);
    // Connected from the first NOW on: the lists come before it, so the page is whole by then.
    if (!link.connected && !(message && message.type === "NOW")) return;
    const wasConnected = link.connected;
    link = { connected: true, problem: "", state: store.state };
    if (changed || !wasConnected) render();
  };
  ws.onclose = () => lost(ws, "reconnecting");
}
function lost(ws, problem) {
  if (socket !== ws) return;
  socket = null;
  ws.onmessage = ws.onclose = null;
  try { ws.close(); } catch (err) {}
  link = { connected: false, problem: problem, state: link.state };
  render();
  // The next port of the round at once; after a round without answer, a pause.
  if (!heard && tried.length) { setTimeout(connect, 20); return; }
  tried = [];
  setTimeout(connect, retryMs);
  retryMs = Math.min(retryMs * 2, 1000);
}
setInterval(() => {
  if (socket && performance.now() - heardAt > SILENT_MS) lost(socket, "no answer");
}, 250);

// The screen stays on while a show is LIVE. The Wake Lock API is offered only to secure contexts
// (https, or this computer's own browser at localhost); phones open the page over plain http, so
// there a tiny muted inline video, drawn from a canvas and never loaded from anywhere, plays while
// the show is LIVE, as browsers keep the screen on for a playing video. A video may only start
// from a tap, so the first tap while LIVE starts it. Where neither exists the band is told once how
// to keep the screen on. body's data-awake says which means holds it ("lock", "video", "hint").
const awake = { live: false, lock: null, lockRefused: false, video: null, hinted: false };
function markAwake(how) { document.body.dataset.awake = how; }
function hintAwake() {
  markAwake("hint");
  if (awake.hinted) return;
  awake.hinted = true;
  let told = false;
  try { told = localStorage.getItem("gigbolt.wakeHint") === "1"; localStorage.setItem("gigbolt.wakeHint", "1"); } catch (e) {}
  if (!told) toast("Tip: set the phone's auto-lock to never while you play, so the screen stays on.", 8000);
}
function videoPossible() {
  return typeof HTMLCanvasElement !== "undefined" && typeof HTMLCanvasElement.prototype.captureStream === "function";
}
function startVideo() {
  if (!awake.live || (awake.video && !awake.video.paused)) return;
  if (!videoPossible()) { hintAwake(); return; }
  if (!awake.video) {
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = 16;
    const paint = canvas.getContext("2d");
    let tone = 0;
    const draw = () => { tone = 1 - tone; paint.fillStyle = tone ? "#151515" : "#161616"; paint.fillRect(0, 0, 16, 16); };
    draw();
    setInterval(() => { if (awake.live) draw(); }, 1000);
    const video = document.createElement("video");
    video.muted = true;
    video.setAttribute("muted", "");
    video.setAttribute("playsinline", "");
    video.playsInline = true;
    video.srcObject = canvas.captureStream(2);
    video.style.cssText = "position:fixed;right:0;bottom:0;width:16px;height:16px;opacity:.02;pointer-events:none;z-index:-1";
    document.body.append(video);
    awake.video = video;
  }
  const playing = awake.video.play();
  markAwake("video");
  if (playing && playing.catch) playing.catch(() => { if (awake.live) hintAwake(); });
}
function keepScreenOn(live) {
  awake.live = live;
  if (!live) {
    if (awake.lock && awake.lock !== "asking") awake.lock.release().catch(() => {});
    awake.lock = null;
    if (awake.video) awake.video.pause();
    markAwake("");
    return;
  }
  if (awake.lock || document.visibilityState !== "visible") return;
  if (window.isSecureContext && navigator.wakeLock && !awake.lockRefused) {
    awake.lock = "asking";
    navigator.wakeLock.request("screen").then((lock) => {
      awake.lock = lock;
      markAwake("lock");
      lock.addEventListener("release", () => { if (awake.lock === lock) awake.lock = null; });
      if (!awake.live) keepScreenOn(false);
    }).catch(() => { awake.lock = null; awake.lockRefused = true; if (awake.live) startVideo(); });
  } else if (!videoPossible()) {
    hintAwake();
  } else if (!awake.video || awake.video.paused) {
    markAwake("");
  }
}
// A video starts only from a tap: every tap while LIVE (re)starts it when it is not playing.
document.addEventListener("pointerdown", () => { if (awake.live && awake.lock === null) startVideo(); }, true);
document.addEventListener("visibilitychange", () => keepScreenOn(obj(link.state).showStatus === "LIVE"));

connect();
render();
</script>
</body>
</html>
)page";

}  // namespace

// The text is put together on the first call and kept until the program ends, so callers may hold
// on to the reference. A function-local static is initialised once even when several threads call
// at the same time. The same text goes to every phone: nothing about the show is written into it,
// that comes over the socket.
const std::string& PhonePage() {
  // The order is fixed: kHead opens the document, kBody opens the body and holds the elements, and
  // kScript runs as soon as the browser reaches it, so the elements it looks up must stand before
  // it. The first piece is made a std::string because two char arrays cannot be added.
  static const std::string page = std::string(kHead) + kBody + kScript;
  return page;
}

// The web app manifest, which lets a phone put the page on its home screen and open it without
// browser bars. kHead links to it as /manifest.webmanifest, so the server has to answer that path
// with this text. It is built once, in the same way as the page.
const std::string& PhoneManifest() {
  // The product name goes into the JSON unescaped, so it must not contain a quote or a backslash.
  // The sizes have to agree with what is drawn: PhoneIcon() makes 192 x 192 pixels and
  // PhoneIconLarge() 512 x 512. The colours repeat the theme-color tag and --bg in kHead; a change
  // of the page's ground has to be made in all of them, or the start screen and the page differ.
  static const std::string manifest =
      "{\"name\":\"" GIGBOLT_NAME " remote\",\"short_name\":\"" GIGBOLT_NAME
      "\",\"start_url\":\"/\",\"scope\":\"/\","
      "\"display\":\"fullscreen\",\"background_color\":\"#151515\","
      "\"theme_color\":\"#151515\",\"icons\":[{\"src\":\"/icon.png\",\"sizes\":\"192x192\","
      "\"type\":\"image/png\",\"purpose\":\"any\"},{\"src\":\"/icon-512.png\",\"sizes\":\"512x512\","
      "\"type\":\"image/png\",\"purpose\":\"any\"}]}";
  return manifest;
}
