'use strict';
// Reference telemetry server: Socket.IO on 127.0.0.1, path "/publish/".
// Every received event and connection change is one JSON line on stdout and every received
// message a row in SQLite (both written once per turn of the event loop); commands on stdin (or
// POSTed to /control) let tests and scripts make the server talk. See README.md.

const fs = require('fs');
const http = require('http');
const https = require('https');
const readline = require('readline');
const { Server } = require('socket.io');
const { Store } = require('./store');

// Output lines and received messages are gathered over one turn of the event loop: a write to
// a pipe is synchronous in node and a stored message is a transaction, so one of each per
// message would cap how fast a client can send. Order is kept: a line that is not a message's
// flushes the gathered messages first.
let pendingLines = [];
let pendingMessages = [];
let flushScheduled = false;

function scheduleFlush() {
  if (flushScheduled) return;
  flushScheduled = true;
  setImmediate(flushAll);
}

function flushAll() {
  flushScheduled = false;
  flushMessages();
  flushLines();
}

function flushLines() {
  if (pendingLines.length === 0) return;
  const text = pendingLines.join('\n') + '\n';
  pendingLines = [];
  process.stdout.write(text);
}

function writeLine(line) {
  pendingLines.push(line);
  scheduleFlush();
}

const env = process.env;
const PORT = integerSetting('PORT', 12244);
// Account codes: each new device gets the next one from CODE_BASE; CODE gives every device one.
const CODE_BASE = integerSetting('CODE_BASE', 57);
const CODE = env.CODE === undefined || env.CODE === '' ? null : integerSetting('CODE', 57);
const DB = env.DB || 'telemetry.db';
const PING_INTERVAL = integerSetting('PING_INTERVAL', 25000);
const PING_TIMEOUT = integerSetting('PING_TIMEOUT', 20000);
const CONTROL_LIMIT = 1 << 20; // bytes of one /control request
// Events sent after each init-session answer, e.g. '[["sc_client_config",{"logAd":false}]]'.
const ON_INIT = parseJson(env.ON_INIT || '[]', 'ON_INIT');

// Frames a broken or hostile server could send; the client must drop them and stay up.
const GARBAGE = [
  '42[invalid', '4', '9', 'xyz', '', '42{"a":1}', '42[]', '42[1,2]', '0{}', '5', '43[1]',
  '40{"sid":"again"}', '42/other,["elsewhere"]', '48', '42["ok"', '451-["bin",{"_placeholder":true,"num":0}]',
];

function log(record) {
  flushMessages();
  writeLine(JSON.stringify({ time: Date.now(), ...record }));
}

function fatal(message) {
  log({ type: 'error', message });
  flushLines();
  process.stderr.write(`telemetry server: ${message}\n`);
  process.exit(2);
}

function integerSetting(name, fallback) {
  const text = env[name];
  if (text === undefined || text === '') return fallback;
  const value = Number(text);
  if (!Number.isSafeInteger(value)) fatal(`${name} must be an integer, not "${text}"`);
  return value;
}

function parseJson(text, what) {
  try {
    return JSON.parse(text);
  } catch (e) {
    log({ type: 'error', message: `${what}: ${e.message}` });
    return undefined;
  }
}

// The game copies every switch of an sc_client_config, so one left out would turn off: the
// server always sends the whole configuration, the given switches over these defaults.
const CLIENT_CONFIG_DEFAULTS = {
  logAd: true, logLevel: true, logInapp: true, logResource: true,
  logTimeLoadGame: true, logSessionMode: true, updateAccount: true,
};

function clientConfig(fields) {
  return { ...CLIENT_CONFIG_DEFAULTS, ...fields };
}

function serverMessage(fields) {
  const now = new Date();
  return { status: 0, message: 'Success', timeServer: now.getTime(), localTimeString: now.toString(), ...fields };
}

// TLS_CERT and TLS_KEY (PEM files) switch the server to https/wss.
const TLS = env.TLS_CERT && env.TLS_KEY
  ? { cert: fs.readFileSync(env.TLS_CERT), key: fs.readFileSync(env.TLS_KEY) }
  : null;

let store;
try {
  store = new Store(DB, CODE_BASE);
} catch (e) {
  fatal(`database ${DB}: ${e.message}`);
}

function onRequest(req, res) {
  if (req.method === 'POST' && req.url === '/control') {
    // Browsers always send Origin on a POST: a web page must not drive the server.
    if (req.headers.origin !== undefined) {
      res.writeHead(403, { 'content-type': 'text/plain' });
      res.end('no cross-origin control\n');
      return;
    }
    let body = '';
    let tooLarge = false;
    req.on('data', (chunk) => {
      if (tooLarge) return; // read to the end, keep nothing
      body += chunk;
      if (body.length > CONTROL_LIMIT) {
        tooLarge = true;
        body = '';
      }
    });
    req.on('end', () => {
      if (tooLarge) {
        res.writeHead(413, { 'content-type': 'text/plain' });
        res.end('too large\n');
        return;
      }
      const lines = body.split('\n').filter((l) => l.trim() !== '');
      const results = lines.map(runCommand);
      res.writeHead(results.every(Boolean) ? 200 : 400, { 'content-type': 'text/plain' });
      res.end(results.every(Boolean) ? 'ok\n' : 'bad command\n');
    });
    return;
  }
  res.writeHead(404);
  res.end();
}

const httpServer = TLS ? https.createServer(TLS, onRequest) : http.createServer(onRequest);

const io = new Server(httpServer, {
  path: '/publish/',
  transports: ['websocket'],
  pingInterval: PING_INTERVAL,
  pingTimeout: PING_TIMEOUT,
  serveClient: false,
});

// The account code for an init-session message: CODE when set, else the device's own code.
// On a database failure the client keeps the code it has, told so by the error status.
function initAnswer(socket, data, time) {
  const fields = data !== null && typeof data === 'object' ? data : {};
  if (CODE !== null) return serverMessage({ code: CODE });
  // A client without a device id asking twice on one connection is one account, not two.
  const clientCode = socket.data.code !== undefined ? socket.data.code : fields.code;
  try {
    const { code, created } = store.accountFor(fields.deviceId, clientCode, time);
    socket.data.code = code;
    if (created) log({ type: 'account', sid: socket.id, deviceId: fields.deviceId, code });
    return serverMessage({ code });
  } catch (e) {
    log({ type: 'error', message: `account for ${JSON.stringify(fields.deviceId)}: ${e.message}` });
    const code = Number.isInteger(fields.code) ? fields.code : -1;
    return serverMessage({ status: 1, message: 'Error', code });
  }
}

// Stores the gathered messages in one transaction, then logs and answers each in arrival order.
// When the transaction fails, each is stored on its own, so only the faulty ones report it.
function flushMessages() {
  if (pendingMessages.length === 0) return;
  const messages = pendingMessages;
  pendingMessages = [];
  let outcomes;
  try {
    outcomes = store.addMessagesOnce(messages);
  } catch {
    outcomes = messages.map((m) => {
      try {
        return store.addMessagesOnce([m])[0];
      } catch (e) {
        return e;
      }
    });
  }
  messages.forEach((m, i) => answer(m, outcomes[i]));
}

// `outcome`: true (stored), false (a duplicate) or the error that kept it from being stored.
function answer({ time, socket, sid, event, args, argsJson, ack }, outcome) {
  // A message sent again (the client never heard the acknowledgement) is recognised by its ad
  // session id and dropped, but acknowledged again.
  if (outcome === false) {
    writeLine(JSON.stringify({ time: Date.now(), type: 'duplicate', sid, event, args }));
    if (ack) ack({ status: 0, duplicate: true });
    return;
  }
  const stored = outcome === true;
  if (!stored) {
    writeLine(JSON.stringify({ time: Date.now(), type: 'error', message: `storing ${event}: ${outcome.message}` }));
  }
  // The line is the one JSON.stringify would make; the stored arguments' text is reused when
  // it holds no hashed secret.
  const argsText = argsJson !== undefined ? argsJson : JSON.stringify(args);
  writeLine(`{"time":${Date.now()},"type":"event","sid":${JSON.stringify(sid)},` +
    `"event":${JSON.stringify(event)},"args":${argsText},"ack":${!!ack}}`);
  if (ack && stored) ack({ status: 0 });
  if (event === 'cs_init_session') {
    socket.emit('sc_init_session', initAnswer(socket, args[0], time));
    for (const [name, data] of Array.isArray(ON_INIT) ? ON_INIT : []) {
      const fields = name === 'sc_client_config' ? clientConfig(data || {}) : data || {};
      socket.emit(name, serverMessage(fields));
    }
  }
}

io.on('connection', (socket) => {
  log({ type: 'connect', sid: socket.id, query: socket.handshake.query });
  // The handshake query is stored with every message: its text is made once.
  const queryJson = JSON.stringify(socket.handshake.query || {});
  socket.conn.on('packet', (packet) => {
    if (packet.type === 'pong') log({ type: 'pong', sid: socket.id });
  });
  socket.onAny((event, ...received) => {
    // A client that asks for an acknowledgement passes a callback as the last argument: it
    // is called once the message is stored, so the client may forget it.
    const ack = typeof received[received.length - 1] === 'function' ? received.pop() : null;
    pendingMessages.push({ time: Date.now(), socket, sid: socket.id, event, queryJson, args: received, ack });
    scheduleFlush();
  });
  socket.on('disconnect', (reason) => log({ type: 'disconnect', sid: socket.id, reason }));
});

function rawSend(socket, frame, binary) {
  const ws = socket.conn.transport && socket.conn.transport.socket;
  if (ws && typeof ws.send === 'function') ws.send(frame, { binary });
}

function forEachSocket(fn) {
  for (const socket of io.of('/').sockets.values()) fn(socket);
}

// One command a line: emit EVENT [JSON] | client_config JSON | remote_config JSON |
// force_close | raw TEXT | garbage | drop | disconnect | mute | unmute | quit
function runCommand(line) {
  const text = line.trim();
  if (text === '') return true;
  const space = text.indexOf(' ');
  const verb = space < 0 ? text : text.slice(0, space);
  const rest = space < 0 ? '' : text.slice(space + 1).trim();
  const json = (fallback) => (rest === '' ? fallback : parseJson(rest, verb));
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  let ok = true;
  switch (verb) {
    case 'emit': {
      const sp = rest.indexOf(' ');
      const event = sp < 0 ? rest : rest.slice(0, sp);
      const data = sp < 0 ? undefined : parseJson(rest.slice(sp + 1), 'emit');
      if (event === '' || (sp >= 0 && data === undefined)) { ok = false; break; }
      forEachSocket((s) => (data === undefined ? s.emit(event) : s.emit(event, data)));
      break;
    }
    case 'client_config':
    case 'remote_config': {
      const data = json({});
      if (!isObject(data)) { ok = false; break; } // a message's fields: a JSON object
      const fields = verb === 'client_config' ? clientConfig(data) : data;
      forEachSocket((s) => s.emit(`sc_${verb}`, serverMessage(fields)));
      break;
    }
    case 'force_close':
      forEachSocket((s) => s.emit('sc_force_close', serverMessage({})));
      break;
    case 'raw':
      forEachSocket((s) => rawSend(s, rest, false));
      break;
    case 'garbage':
      forEachSocket((s) => {
        for (const frame of GARBAGE) rawSend(s, frame, false);
        rawSend(s, Buffer.from([1, 2, 3]), true);
      });
      break;
    case 'drop': // transport closed without a Socket.IO disconnect: the client should reconnect
      forEachSocket((s) => s.conn.close());
      break;
    case 'disconnect': // Socket.IO disconnect from the server: the client should stay away
      forEachSocket((s) => s.disconnect(true));
      break;
    case 'mute': // stop pinging and stop waiting for pongs: a half-open link as the client sees it
      forEachSocket((s) => {
        clearTimeout(s.conn.pingIntervalTimer);
        clearTimeout(s.conn.pingTimeoutTimer);
        s.conn.pingTimeoutTimer = null;
      });
      break;
    case 'unmute':
      forEachSocket((s) => s.conn.schedulePing());
      break;
    case 'quit':
      log({ type: 'quit' });
      setTimeout(shutDown, 50); // lets a /control caller get its answer
      break;
    default:
      ok = false;
  }
  log({ type: 'command', command: verb, ok });
  return ok;
}

function shutDown() {
  flushMessages();
  flushLines();
  store.close(); // folds the write-ahead log back into the file
  process.exit(0);
}
process.on('SIGINT', shutDown);
process.on('SIGTERM', shutDown);

readline.createInterface({ input: process.stdin }).on('line', runCommand);

httpServer.on('error', (e) => fatal(`listening on 127.0.0.1:${PORT}: ${e.message}`));
httpServer.listen(PORT, '127.0.0.1', () => {
  log({ type: 'listening', host: '127.0.0.1', port: httpServer.address().port, path: '/publish/', tls: !!TLS, db: DB });
});
