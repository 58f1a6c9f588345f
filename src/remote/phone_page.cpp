// The page a phone shows on stage. Everything it shows comes from the state lines the module
// sends over the page's WebSocket; names are put into the page as text, never as markup.
#include "remote/phone_page.h"

#include "platform/product_names.h"

namespace {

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
:root { --bg:#151515; --panel:#222; --line:#333; --text:#f2f2f2; --dim:#9a9a9a; --accent:#e8a33d;
        --go:#2f8f4e; --stop:#b42828; --warn:#e05a2a; }
* { box-sizing:border-box; }
html, body { margin:0; background:var(--bg); color:var(--text);
  font-family:system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; -webkit-text-size-adjust:100%; }
body { padding:env(safe-area-inset-top) 12px 24px; max-width:640px; margin:0 auto; }
header { display:flex; align-items:center; gap:8px; padding:10px 0 8px; }
#dot { width:12px; height:12px; border-radius:6px; background:var(--stop); flex:none; }
body.online #dot { background:#3cc469; }
#project { font-weight:600; overflow:hidden; text-overflow:ellipsis; white-space:nowrap; flex:1; }
#laptopPage { color:var(--dim); font-size:.8rem; white-space:nowrap; }
nav { display:flex; gap:6px; margin-bottom:10px; }
nav button { flex:1; min-height:44px; font-size:1rem; font-weight:700; letter-spacing:.04em; border-radius:10px;
  background:var(--panel); color:var(--dim); border:1px solid var(--line); }
nav button.on { color:var(--text); border-color:var(--accent); }
#banner { display:none; background:var(--warn); color:#fff; font-weight:700; padding:10px 12px; border-radius:10px;
  margin-bottom:10px; }
body.offline #banner { display:block; }
body.offline main { opacity:.45; }
.panel { background:var(--panel); border-radius:14px; padding:12px 14px; margin-bottom:12px; }
.label { color:var(--dim); font-size:.78rem; font-weight:700; letter-spacing:.1em; }
#status { font-size:1.05rem; font-weight:800; letter-spacing:.08em; color:var(--accent); }
#status.playing { color:#3cc469; }
#current { font-size:2.3rem; font-weight:800; line-height:1.1; margin:2px 0 4px; overflow-wrap:anywhere; }
#section { font-size:1.25rem; color:var(--accent); min-height:1.25em; overflow-wrap:anywhere; }
#next { font-size:1.6rem; font-weight:700; line-height:1.15; overflow-wrap:anywhere; }
#nextNote { color:var(--dim); font-size:.9rem; }
#notice { color:var(--warn); font-weight:700; margin-top:6px; overflow-wrap:anywhere; }
#notice:empty { display:none; }
.clocks { display:grid; grid-template-columns:repeat(3, minmax(0, 1fr)); gap:8px; margin-bottom:12px; }
.clocks > div { background:var(--panel); border-radius:12px; padding:8px 6px; text-align:center; }
.clock { font-size:clamp(.95rem, 5vw, 1.6rem); white-space:nowrap; font-weight:800; font-variant-numeric:tabular-nums; letter-spacing:.02em; }
.clocks .label { font-size:.7rem; letter-spacing:.05em; white-space:nowrap; }
#delayBox.late { background:var(--stop); }
#delayBox.late .label { color:#fff; }
.buttons { display:grid; gap:8px; margin-bottom:12px; }
.row2 { display:grid; grid-template-columns:1fr 1fr; gap:8px; }
button { font:inherit; color:var(--text); touch-action:manipulation; cursor:pointer; }
.big { min-height:64px; border-radius:14px; border:0; font-size:1.15rem; font-weight:800; letter-spacing:.05em;
  background:#3a3a3a; }
.big.go { background:var(--go); }
.big.stop { background:var(--stop); }
.big.armed { background:#fff; color:var(--stop); box-shadow:0 0 0 4px var(--stop) inset; }
.mid { min-height:52px; border-radius:12px; border:0; font-size:1rem; font-weight:800; letter-spacing:.05em;
  background:#3a3a3a; }
.mid.armed { background:#fff; color:var(--stop); box-shadow:0 0 0 3px var(--stop) inset; }
button:disabled { opacity:.35; cursor:default; }
.hidden { display:none !important; }
ol.list { list-style:none; margin:0; padding:0; }
ol.list li { display:flex; align-items:center; gap:10px; min-height:48px; padding:6px 10px; border-bottom:1px solid var(--line); }
ol.list li:last-child { border-bottom:0; }
#setlist li { cursor:pointer; }
#setlist.locked li { cursor:default; }
#setlist li.current { background:#3b2f1a; border-radius:10px; border-bottom-color:transparent; }
#setlist li.played .name { text-decoration:line-through; color:var(--dim); }
#setlist li.pause .name { color:var(--dim); font-style:italic; }
#setlist li.missing .name { color:var(--warn); }
.num { width:1.8em; color:var(--dim); font-variant-numeric:tabular-nums; text-align:right; flex:none; }
.name { flex:1; overflow-wrap:anywhere; font-size:1.05rem; }
.len { color:var(--dim); font-variant-numeric:tabular-nums; flex:none; }
.auto { color:var(--accent); font-size:.75rem; font-weight:800; flex:none; }
label.field { display:block; margin-bottom:10px; }
select { width:100%; min-height:46px; margin-top:4px; font:inherit; font-size:1rem; color:var(--text);
  background:#2d2d2d; border:1px solid var(--line); border-radius:10px; padding:0 10px; }
.seg { display:grid; grid-template-columns:repeat(3, 1fr); gap:6px; margin-top:4px; }
.seg button, .toggle { min-height:46px; border-radius:10px; border:1px solid var(--line); background:#2d2d2d;
  font-weight:700; }
.seg button.on, .toggle.on { background:var(--accent); color:#111; border-color:var(--accent); }
#markers li.current { background:#3b2f1a; border-radius:10px; }
#tracks li .name { font-size:1rem; }
.ms { width:48px; min-height:40px; border-radius:8px; border:1px solid #555; background:#333; font-weight:800; flex:none; }
.ms.m.on { background:#b42828; border-color:#dc4646; }
.ms.s.on { background:#be9b1e; border-color:#ebc846; color:#111; }
h2 { font-size:.85rem; letter-spacing:.12em; color:var(--dim); margin:16px 2px 8px; }
#toast { position:fixed; left:12px; right:12px; bottom:16px; background:#000c; color:#fff; padding:12px;
  border-radius:10px; text-align:center; display:none; }
</style>
</head>
)page";

const char kBody[] = R"page(<body class="offline">
<header><span id="dot"></span><span id="project">)page" GIGBOLT_NAME
                     R"page(</span><span id="laptopPage"></span></header>
<nav><button id="tabLive" class="on">LIVE</button><button id="tabPractise">PRACTISE</button></nav>
<div id="banner">NOT CONNECTED TO GIGBOLT <span id="problem"></span></div>
<main>
<section id="liveView">
  <div class="panel">
    <div id="status">SHOW READY</div>
    <div class="label" style="margin-top:8px">NOW <span id="position"></span></div>
    <div id="current">-</div>
    <div id="section"></div>
    <div class="label" style="margin-top:10px">NEXT</div>
    <div id="next">-</div>
    <div id="nextNote"></div>
    <div id="notice"></div>
  </div>
  <div class="clocks">
    <div><div class="label">SHOW CLOCK</div><div class="clock" id="clock">00:00:00</div></div>
    <div><div class="label">REMAINING</div><div class="clock" id="remaining">00:00:00</div></div>
    <div id="delayBox"><div class="label">DELAY</div><div class="clock" id="delay">ON TIME</div></div>
  </div>
  <div class="buttons">
    <div class="row2"><button class="mid" id="startShow">START SHOW</button><button class="mid" id="endShow">END SHOW</button></div>
    <button class="big go" id="playNext">PLAY NEXT SONG</button>
    <button class="big go" id="playSelected">PLAY SELECTED SONG</button>
    <button class="big stop" id="stop">STOP</button>
  </div>
  <div class="panel"><div class="label">SETLIST</div><ol class="list" id="setlist"></ol></div>
</section>
<section id="practiseView" class="hidden">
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
</main>
<div id="toast"></div>
)page";

const char kScript[] = R"page(<script>
"use strict";
const $ = (id) => document.getElementById(id);
const RATES = [0.50,0.55,0.60,0.65,0.70,0.75,0.80,0.85,0.90,0.95,1.00,1.05,1.10,1.15,1.20,1.25,1.30,1.35,1.40,1.45,1.50];
const CONFIRM_MS = 3000;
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
  if (socket && socket.readyState === WebSocket.OPEN) {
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
  const currentRow = list.children[current];
  if (currentRow && currentRow.scrollIntoView) currentRow.scrollIntoView({ block: "nearest" });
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
  $("practiseStatus").textContent = p.countingIn ? "COUNTING IN" : p.playing ? "PLAYING " + hms(p.position - start) : active ? "STARTING" : "";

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

function render() {
  keepScreenOn(link.connected && obj(link.state).showStatus === "LIVE");
  document.body.classList.toggle("online", link.connected);
  document.body.classList.toggle("offline", !link.connected);
  $("problem").textContent = link.connected ? "" : (link.problem ? "— " + link.problem : "— trying…");
  const s = obj(link.state);
  $("project").textContent = typeof s.projectName === "string" ? s.projectName : ")page" GIGBOLT_NAME
                       R"page(";
  $("laptopPage").textContent = PAGE_NAMES[s.page] ? "laptop: " + PAGE_NAMES[s.page] : "";
  renderLive(s);
  renderPractise(s);
}

function showView(name) {
  $("liveView").classList.toggle("hidden", name !== "live");
  $("practiseView").classList.toggle("hidden", name !== "practise");
  $("tabLive").classList.toggle("on", name === "live");
  $("tabPractise").classList.toggle("on", name === "practise");
}

$("tabLive").addEventListener("click", () => showView("live"));
$("tabPractise").addEventListener("click", () => showView("practise"));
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

// The link to the module: one WebSocket, made again by itself whenever it is lost (the host
// restarted, the network dropped), a little later each time up to a few seconds.
let socket = null;
let retryMs = 500;
function connect() {
  const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
  socket = ws;
  ws.onopen = () => { retryMs = 500; };
  ws.onmessage = (e) => {
    let message;
    try { message = JSON.parse(e.data); } catch (err) { return; }
    if (!message || message.type !== "STATE") return;
    link = { connected: true, problem: "", state: message };
    render();
  };
  ws.onclose = () => {
    if (socket !== ws) return;
    socket = null;
    link = { connected: false, problem: "reconnecting", state: link.state };
    render();
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 4000);
  };
}

// The screen stays on while a show is LIVE where the browser offers that; elsewhere the band is
// told once how to keep it on.
let wakeLock = null;
let wakeHintDone = false;
function keepScreenOn(live) {
  if (!("wakeLock" in navigator)) {
    if (live && !wakeHintDone) {
      wakeHintDone = true;
      let told = false;
      try { told = localStorage.getItem("gigbolt.wakeHint") === "1"; localStorage.setItem("gigbolt.wakeHint", "1"); } catch (e) {}
      if (!told) toast("Tip: set the phone's auto-lock to never while you play, so the screen stays on.", 8000);
    }
    return;
  }
  if (live && !wakeLock && document.visibilityState === "visible") {
    wakeLock = "asking";
    navigator.wakeLock.request("screen").then((lock) => {
      wakeLock = lock;
      lock.addEventListener("release", () => { if (wakeLock === lock) wakeLock = null; });
    }).catch(() => { wakeLock = null; });
  } else if (!live && wakeLock && wakeLock !== "asking") {
    const lock = wakeLock;
    wakeLock = null;
    lock.release().catch(() => {});
  }
}
document.addEventListener("visibilitychange", () => keepScreenOn(obj(link.state).showStatus === "LIVE"));

connect();
render();
</script>
</body>
</html>
)page";

}  // namespace

const std::string& PhonePage() {
  static const std::string page = std::string(kHead) + kBody + kScript;
  return page;
}

const std::string& PhoneManifest() {
  static const std::string manifest =
      "{\"name\":\"" GIGBOLT_NAME " remote\",\"short_name\":\"" GIGBOLT_NAME
      "\",\"start_url\":\"/\",\"scope\":\"/\","
      "\"display\":\"fullscreen\",\"orientation\":\"portrait\",\"background_color\":\"#151515\","
      "\"theme_color\":\"#151515\",\"icons\":[{\"src\":\"/icon.png\",\"sizes\":\"192x192\","
      "\"type\":\"image/png\",\"purpose\":\"any\"}]}";
  return manifest;
}
