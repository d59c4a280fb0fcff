'use strict';
// Runs the server as a child process (as the game's tests do) against a database in a temporary
// folder, and talks to it with the official Socket.IO client.

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const Database = require('better-sqlite3');
const { io } = require('socket.io-client');

const SERVER_DIR = path.join(__dirname, '..');
const TMP = fs.mkdtempSync(path.join(os.tmpdir(), 'telemetry-server-test-'));
after(() => fs.rmSync(TMP, { recursive: true, force: true }));

const WAIT_MS = 5000;

function waitUntil(check, what) {
  return new Promise((resolve, reject) => {
    const deadline = Date.now() + WAIT_MS;
    const poll = () => {
      const value = check();
      if (value) return resolve(value);
      if (Date.now() > deadline) return reject(new Error(`timed out waiting for ${what}`));
      setTimeout(poll, 5);
    };
    poll();
  });
}

function withTimeout(promise, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), WAIT_MS);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Servers a failed test left running are killed, so the run still ends.
const servers = [];
after(() => servers.forEach((s) => s.exitCode === null && s.child.kill('SIGKILL')));

class ServerProcess {
  static async start(env) {
    const server = new ServerProcess(env);
    const listening = await waitUntil(() => server.lines.find((l) => l.type === 'listening') ||
      (server.exitCode !== null && { failed: true }), 'the listening line');
    if (listening.failed) throw new Error(`the server exited with ${server.exitCode}: ${server.stderr}`);
    server.port = listening.port;
    return server;
  }

  constructor(env) {
    this.lines = [];
    this.stderr = '';
    this.exitCode = null;
    // The folder itself: package.json names the entry point.
    this.child = spawn(process.execPath, [SERVER_DIR], {
      env: { ...process.env, PORT: '0', CODE: '', CODE_BASE: '', ...env },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    this.child.stderr.on('data', (chunk) => { this.stderr += chunk; });
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => this.lines.push(JSON.parse(line)));
    this.exited = new Promise((resolve) => this.child.on('exit', (code) => { this.exitCode = code; resolve(code); }));
    servers.push(this);
  }

  command(line) { this.child.stdin.write(line + '\n'); }

  events(name) { return this.lines.filter((l) => l.type === 'event' && l.event === name); }

  async stop() {
    if (this.exitCode === null) this.command('quit');
    assert.equal(await withTimeout(this.exited, 'the server to quit'), 0);
  }

  url() { return `http://127.0.0.1:${this.port}`; }
}

const clients = [];
after(() => clients.forEach((c) => c.close()));

async function connect(server, query = {}) {
  const socket = io(server.url(), {
    path: '/publish/', transports: ['websocket'], query, reconnection: false, forceNew: true,
  });
  clients.push(socket);
  await withTimeout(new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  }), 'the connection');
  return socket;
}

function next(socket, event) {
  return withTimeout(new Promise((resolve) => socket.once(event, resolve)), event);
}

// One init-session exchange on a fresh connection; the answer's data.
async function initSession(server, deviceId, code = -1) {
  const socket = await connect(server);
  const answer = next(socket, 'sc_init_session');
  socket.emit('cs_init_session', { clientTime: 1, code, deviceId, gameId: 'horde', platform: 'android' });
  const data = await answer;
  socket.close();
  return data;
}

function control(server, body, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(`${server.url()}/control`, { method: 'POST', headers }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode));
    });
    req.on('error', reject);
    req.end(body);
  });
}

test('each device keeps its account code, also after a restart on the same database', async () => {
  const db = path.join(TMP, 'codes.db');
  let server = await ServerProcess.start({ DB: db });
  const first = await initSession(server, 'device-a');
  assert.equal(first.code, 57);
  assert.equal(first.status, 0);
  assert.equal(first.message, 'Success');
  assert.equal((await initSession(server, 'device-b')).code, 58);
  assert.equal((await initSession(server, 'device-a')).code, 57);
  await server.stop();

  server = await ServerProcess.start({ DB: db });
  assert.equal((await initSession(server, 'device-b')).code, 58);
  assert.equal((await initSession(server, 'device-a')).code, 57);
  assert.equal((await initSession(server, 'device-c')).code, 59);
  await server.stop();
});

test('clients without a device id get accounts of their own, and keep one they were given', async () => {
  const server = await ServerProcess.start({ DB: path.join(TMP, 'placeholder.db') });
  const one = (await initSession(server, 'UnSupported')).code;
  const two = (await initSession(server, 'UnSupported')).code;
  assert.deepEqual([one, two], [57, 58]);
  assert.equal((await initSession(server, 'UnSupported', one)).code, one);
  assert.equal((await initSession(server, 'UnSupported', 999)).code, 59); // not one of ours

  // Twice on one connection, before the first answer could be stored: still one account.
  const socket = await connect(server);
  const answers = [];
  socket.on('sc_init_session', (data) => answers.push(data.code));
  socket.emit('cs_init_session', { code: -1, deviceId: 'UnSupported' });
  socket.emit('cs_init_session', { code: -1, deviceId: 'UnSupported' });
  await waitUntil(() => answers.length === 2, 'two answers');
  assert.deepEqual(answers, [60, 60]);

  // Malformed init messages still get an answer, and the server stays up.
  const bad = await connect(server);
  const badAnswers = [];
  bad.on('sc_init_session', (data) => badAnswers.push(data.code));
  bad.emit('cs_init_session');
  bad.emit('cs_init_session', 5);
  bad.emit('cs_init_session', { deviceId: { nested: true } });
  await waitUntil(() => badAnswers.length === 3, 'three answers');
  assert.ok(badAnswers.every(Number.isInteger));
  assert.equal((await initSession(server, 'device-a')).code, 62);
  await server.stop();
});

test('CODE_BASE sets the first code and CODE gives every device the same one', async () => {
  let server = await ServerProcess.start({ DB: ':memory:', CODE_BASE: '1000' });
  assert.equal((await initSession(server, 'device-a')).code, 1000);
  assert.equal((await initSession(server, 'device-b')).code, 1001);
  await server.stop();

  server = await ServerProcess.start({ DB: ':memory:', CODE: '7' });
  assert.equal((await initSession(server, 'device-a')).code, 7);
  assert.equal((await initSession(server, 'device-b')).code, 7);
  await server.stop();

  for (const env of [{ CODE_BASE: 'many' }, { CODE_BASE: '-1' }, { DB: path.join(TMP, 'no', 'such', 'dir.db') }]) {
    const broken = new ServerProcess({ DB: ':memory:', ...env });
    assert.equal(await withTimeout(broken.exited, 'a refused start'), 2, JSON.stringify(env));
    assert.ok(broken.lines.some((l) => l.type === 'error'), JSON.stringify(env));
  }
});

test('every received message is stored with its event, the handshake query and the time', async () => {
  const db = path.join(TMP, 'messages.db');
  const server = await ServerProcess.start({ DB: db });
  const before = Date.now();
  const socket = await connect(server, { version: '1.4.2', platform: 'android', code: '-1' });
  const answer = next(socket, 'sc_init_session');
  socket.emit('cs_init_session', { code: -1, deviceId: 'device-a' });
  await answer;
  socket.emit('cs_level_log', { level: 3, difficulty: 'easy', where: "'); DROP TABLE messages; --" });
  socket.emit('cs_inapp_log', { productId: 'gems', purchaseToken: 'tok-SECRET' });
  socket.emit('no_args');
  await waitUntil(() => server.events('no_args').length === 1, 'the last event');
  const afterTime = Date.now();
  const sid = socket.id;
  await server.stop();

  const read = new Database(db, { readonly: true });
  const rows = read.prepare('SELECT * FROM messages ORDER BY id').all();
  const accounts = read.prepare('SELECT code, device_id FROM accounts').all();
  read.close();
  assert.deepEqual(rows.map((r) => r.event), ['cs_init_session', 'cs_level_log', 'cs_inapp_log', 'no_args']);
  for (const row of rows) {
    assert.ok(row.received_at >= before && row.received_at <= afterTime, `time ${row.received_at}`);
    assert.equal(row.sid, sid);
    const query = JSON.parse(row.query);
    assert.equal(query.version, '1.4.2');
    assert.equal(query.code, '-1');
    assert.equal(query.EIO, '4');
  }
  assert.deepEqual(JSON.parse(rows[0].args), [{ code: -1, deviceId: 'device-a' }]);
  assert.equal(JSON.parse(rows[1].args)[0].where, "'); DROP TABLE messages; --");
  assert.deepEqual(JSON.parse(rows[3].args), []);
  // The purchase token is kept only as its hash.
  const inapp = JSON.parse(rows[2].args)[0];
  assert.equal(inapp.productId, 'gems');
  assert.match(inapp.purchaseToken, /^sha256:[0-9a-f]{64}$/);
  assert.ok(!rows[2].args.includes('tok-SECRET'));
  assert.deepEqual(accounts, [{ code: 57, device_id: 'device-a' }]);
});

test('a message asking for an acknowledgement gets one; an ad log sent again is dropped', async () => {
  const db = path.join(TMP, 'acks.db');
  let server = await ServerProcess.start({ DB: db });
  let socket = await connect(server);
  const ad = { sessionId: '3f2b8c1e-0d4a-4c6b-9e1f-2a7d5c8b9e01', clientTime: 122400250, adWhere: 'gift' };
  const first = await withTimeout(socket.emitWithAck('cs_ad_log', ad), 'the first ack');
  assert.equal(first.status, 0);
  // The same ad log again, also after a restart on the same database: acknowledged, not kept.
  const again = await withTimeout(socket.emitWithAck('cs_ad_log', ad), 'the second ack');
  assert.equal(again.duplicate, true);
  socket.close();
  await server.stop();
  server = await ServerProcess.start({ DB: db });
  socket = await connect(server);
  assert.equal((await withTimeout(socket.emitWithAck('cs_ad_log', ad), 'the third ack')).duplicate, true);
  // Another session's log, and the status update of the first, are new.
  const update = { sessionId: ad.sessionId, clientTime: 122400999, status: 'Success' };
  assert.equal((await withTimeout(socket.emitWithAck('cs_update_ad_log', update), 'ack')).duplicate, undefined);
  socket.emit('cs_level_log', { level: 1 }); // no acknowledgement asked: none given, still stored
  await waitUntil(() => server.events('cs_level_log').length === 1, 'the level log');
  socket.close();
  await server.stop();
  const read = new Database(db, { readonly: true });
  const events = read.prepare('SELECT event FROM messages ORDER BY id').pluck().all();
  read.close();
  assert.deepEqual(events, ['cs_ad_log', 'cs_update_ad_log', 'cs_level_log']);
});

test('control pushes from stdin and from /control reach a connected client', async () => {
  const server = await ServerProcess.start({ DB: ':memory:' });
  const socket = await connect(server);
  await waitUntil(() => server.lines.some((l) => l.type === 'connect'), 'the connect line');

  let got = next(socket, 'sc_client_config');
  server.command('client_config {"logAd":false}');
  const config = await got;
  assert.equal(config.logAd, false);
  // The whole configuration: every switch left out is sent on.
  for (const name of ['logLevel', 'logInapp', 'logResource', 'logTimeLoadGame', 'logSessionMode', 'updateAccount']) {
    assert.equal(config[name], true, name);
  }
  assert.equal(config.status, 0);
  assert.equal(config.message, 'Success');
  assert.ok(Number.isInteger(config.timeServer));

  got = next(socket, 'sc_remote_config');
  assert.equal(await control(server, 'remote_config {"mapKeyValue":{"coinUpdateLevelBase":2.5}}'), 200);
  assert.deepEqual((await got).mapKeyValue, { coinUpdateLevelBase: 2.5 });

  got = next(socket, 'sc_force_close');
  assert.equal(await control(server, 'force_close\n'), 200);
  assert.equal((await got).status, 0);

  // Refused: unknown verbs, fields that are no JSON object, and requests from a web page.
  const pushed = [];
  socket.on('sc_client_config', (d) => pushed.push(d));
  for (const body of ['nonsense', 'client_config [1]', 'client_config 5', 'remote_config {bad']) {
    assert.equal(await control(server, body), 400, body);
  }
  assert.equal(await control(server, 'client_config {}', { origin: 'http://example.test' }), 403);
  assert.equal(await control(server, 'x'.repeat(2 << 20)), 413);
  got = next(socket, 'sc_client_config');
  assert.equal(await control(server, 'client_config {"logLevel":false}'), 200);
  assert.equal((await got).logLevel, false);
  assert.equal(pushed.length, 1); // only the last one went out
  await server.stop();
});
