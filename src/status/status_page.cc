#include "status/status_page.h"

namespace zorv::status {

const std::string_view kStatusPageHtml = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Zorv status</title>
<link rel="stylesheet" href="/status.css">
<script src="/status.js" defer></script>
</head>
<body>
<header>
  <h1>Zorv</h1>
  <span id="run" class="badge">…</span>
  <span>as <b id="screen-name"></b> in <b id="room"></b></span>
  <span id="clock"></span>
  <span id="link" class="badge">connecting</span>
</header>
<main>
  <section class="counters">
    <div><span id="to-serve">0</span>Requests to serve</div>
    <div><span id="for-list">0</span>Requests for list</div>
    <div><span id="served-count">0</span>Total served</div>
  </section>
  <section>
    <h2>Requests per minute</h2>
    <canvas id="plot" width="900" height="180"></canvas>
    <p class="legend"><span class="heard">heard</span> <span class="served">served</span>
      <span class="refused">refused</span></p>
  </section>
  <section id="uncertain-section" class="uncertain" hidden>
    <h2>Sent or not, unknown</h2>
    <p>The robot stopped while sending these; they are not sent again.</p>
    <table id="uncertain"><thead><tr><th>Heard</th><th>Member</th><th>Request</th><th>Asked for</th></tr></thead><tbody></tbody></table>
  </section>
  <section class="queues">
    <div><h2>SEND queue</h2>
      <table id="send-queue"><thead><tr><th>#</th><th>Member</th><th>Mail</th><th>Subject</th></tr></thead><tbody></tbody></table></div>
    <div><h2>List queue</h2>
      <table id="list-queue"><thead><tr><th>#</th><th>Member</th></tr></thead><tbody></tbody></table></div>
    <div><h2>Find queue</h2>
      <table id="find-queue"><thead><tr><th>#</th><th>Member</th><th>Search</th></tr></thead><tbody></tbody></table></div>
  </section>
  <section class="logs">
    <div><h2>Room</h2><ol id="room-lines"></ol></div>
    <div><h2>Notes</h2><ol id="notes"></ol></div>
    <div><h2>Served</h2><ol id="served"></ol></div>
    <div><h2>Banned</h2><ol id="bans"></ol></div>
  </section>
</main>
</body>
</html>
)html";

// Every text that came from the room goes in through textContent, never as markup.
const std::string_view kStatusPageScript = R"js('use strict';
(function () {
  const kMaxLines = 50;
  const $ = (id) => document.getElementById(id);
  let state = null;
  let fetching = false;
  let again = false;

  function cell(row, text) {
    const td = document.createElement('td');
    td.textContent = text === undefined || text === null ? '' : String(text);
    row.appendChild(td);
  }

  function fillTable(id, entries, columns) {
    const body = $(id).tBodies[0];
    const rows = [];
    for (const entry of entries) {
      const row = document.createElement('tr');
      for (const column of columns) cell(row, entry[column]);
      rows.push(row);
    }
    body.replaceChildren(...rows);
  }

  function fillList(id, items, format) {
    const list = $(id);
    const shown = items.slice(-kMaxLines).map((item) => {
      const li = document.createElement('li');
      li.textContent = format(item);
      return li;
    });
    list.replaceChildren(...shown);
    list.scrollTop = list.scrollHeight;
  }

  function clockText(t) {
    const s = Math.floor(t);
    const pad = (n) => String(n).padStart(2, '0');
    return pad(Math.floor(s / 3600)) + ':' + pad(Math.floor(s / 60) % 60) + ':' + pad(s % 60);
  }

  function drawPlot(minutes) {
    const canvas = $('plot');
    const g = canvas.getContext('2d');
    const w = canvas.width, h = canvas.height, pad = 24;
    g.clearRect(0, 0, w, h);
    g.strokeStyle = '#999';
    g.beginPath(); g.moveTo(pad, 4); g.lineTo(pad, h - pad); g.lineTo(w - 4, h - pad); g.stroke();
    if (minutes.length === 0) return;
    let top = 1;
    for (const m of minutes) top = Math.max(top, m.heard, m.served, m.refused);
    g.fillStyle = '#555';
    g.font = '11px sans-serif';
    g.fillText(String(top), 2, 12);
    g.fillText('0', 2, h - pad);
    // Three bars a minute, the last 60 minutes at most.
    const shown = minutes.slice(-60);
    const slot = (w - pad - 8) / shown.length;
    const bar = Math.max(1, Math.min(14, slot / 4));
    const y = (v) => h - pad - (h - pad - 8) * v / top;
    const series = [['heard', '#1f6feb'], ['served', '#2da44e'], ['refused', '#cf222e']];
    shown.forEach((m, i) => {
      series.forEach(([key, colour], k) => {
        g.fillStyle = colour;
        const x = pad + 2 + i * slot + k * bar;
        g.fillRect(x, y(m[key]), bar - 1, h - pad - y(m[key]));
      });
    });
    g.fillStyle = '#555';
    g.fillText('minute ' + minutes[minutes.length - 1].minute, w - 80, h - 8);
  }

  function render(s) {
    state = s;
    $('run').textContent = s.run;
    $('run').className = 'badge ' + s.run;
    $('screen-name').textContent = s.screen_name;
    $('room').textContent = s.room;
    $('clock').textContent = clockText(s.time);
    $('to-serve').textContent = s.counters.requests_to_serve;
    $('for-list').textContent = s.counters.requests_for_list;
    $('served-count').textContent = s.counters.total_served;
    fillTable('send-queue', s.queues.send, ['place', 'member', 'number', 'subject']);
    fillTable('list-queue', s.queues.list, ['place', 'member']);
    fillTable('find-queue', s.queues.find, ['place', 'member', 'term']);
    const uncertain = s.uncertain || [];
    $('uncertain-section').hidden = uncertain.length === 0;
    fillTable('uncertain', uncertain, ['heard', 'member', 'kind', 'argument']);
    fillList('room-lines', s.room_lines, (l) => clockText(l.t) + '  ' + l.who + ': ' + l.text);
    fillList('notes', s.notes, (n) => clockText(n.t) + '  ' + n.text);
    fillList('served', s.served, (x) => x);
    fillList('bans', s.bans, (x) => x);
    drawPlot(s.minutes);
    document.body.dataset.version = String(s.version);
  }

  async function refresh() {
    if (fetching) { again = true; return; }
    fetching = true;
    try {
      const response = await fetch('/api/state', { cache: 'no-cache' });
      if (response.ok) render(await response.json());
    } catch (e) {
      $('link').textContent = 'offline';
    } finally {
      fetching = false;
      if (again) { again = false; refresh(); }
    }
  }

  function appendLine(id, text) {
    const list = $(id);
    const li = document.createElement('li');
    li.textContent = text;
    list.appendChild(li);
    while (list.children.length > kMaxLines) list.removeChild(list.firstChild);
    list.scrollTop = list.scrollHeight;
  }

  const events = new EventSource('/api/events');
  events.onopen = () => { $('link').textContent = 'live'; $('link').className = 'badge live'; };
  events.onerror = () => { $('link').textContent = 'reconnecting'; $('link').className = 'badge'; };
  events.addEventListener('hello', refresh);
  events.addEventListener('state', refresh);
  events.addEventListener('room', (e) => {
    const r = JSON.parse(e.data);
    appendLine('room-lines', clockText(r.t) + '  ' + r.who + ': ' + r.text);
  });
  events.addEventListener('note', (e) => {
    const r = JSON.parse(e.data);
    appendLine('notes', clockText(r.t) + '  ' + r.text);
  });
  refresh();
})();
)js";

const std::string_view kStatusPageStyle = R"css(body { font: 14px system-ui, sans-serif; margin: 0; color: #1f2328; background: #f6f8fa; }
header { display: flex; gap: 1em; align-items: center; padding: .6em 1em; background: #24292f; color: #fff; }
header h1 { font-size: 1.2em; margin: 0; }
main { padding: 1em; display: grid; gap: 1em; }
section { background: #fff; border: 1px solid #d0d7de; border-radius: 6px; padding: .6em 1em; }
h2 { font-size: 1em; margin: .2em 0 .5em; }
.badge { padding: .1em .6em; border-radius: 1em; background: #57606a; color: #fff; }
.badge.running, .badge.live { background: #2da44e; }
.badge.paused { background: #bf8700; }
.badge.stopped { background: #cf222e; }
.counters { display: flex; gap: 2em; }
.counters span { display: block; font-size: 1.8em; font-weight: bold; }
.queues, .logs { display: grid; grid-template-columns: repeat(auto-fit, minmax(260px, 1fr)); gap: 1em; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; border-bottom: 1px solid #eaeef2; padding: .2em .4em; white-space: pre-wrap; }
ol { margin: 0; padding-left: 1.4em; max-height: 16em; overflow: auto; white-space: pre-wrap; }
canvas { width: 100%; max-width: 900px; }
.uncertain { border-color: #bf8700; background: #fff8c5; }
.legend .heard { color: #1f6feb; } .legend .served { color: #2da44e; } .legend .refused { color: #cf222e; }
)css";

}  // namespace zorv::status
