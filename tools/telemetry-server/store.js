'use strict';
// The server's SQLite database: every received message, and the account code given to each
// device. Every statement is prepared once with bound parameters: all values come from clients.

const crypto = require('crypto');
const Database = require('better-sqlite3');

const MAX_CODE = 2147483647; // the game keeps its account code in a signed 32-bit int

const SCHEMA = `
CREATE TABLE IF NOT EXISTS accounts (
  code       INTEGER PRIMARY KEY,
  device_id  TEXT UNIQUE,          -- NULL: the client had no usable device id
  created_at INTEGER NOT NULL      -- ms since 1970 (UTC)
);
CREATE TABLE IF NOT EXISTS messages (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  received_at INTEGER NOT NULL,    -- ms since 1970 (UTC)
  sid         TEXT NOT NULL,       -- Socket.IO socket id of the connection
  event       TEXT NOT NULL,
  query       TEXT NOT NULL,       -- the connection's handshake query, JSON object
  args        TEXT NOT NULL        -- the event's arguments, JSON array
);
CREATE INDEX IF NOT EXISTS messages_by_event ON messages (event, received_at);
CREATE TABLE IF NOT EXISTS delivered (
  key TEXT PRIMARY KEY             -- event, ad session id and client time of a stored ad log
);
`;

// The identity of a message a client may send twice: the ad logs carry their ad session id
// (and the time the client built them, so a session's later status update is not a copy).
function deliveryKey(event, args) {
  const data = args[0];
  if (data === null || typeof data !== 'object' || typeof data.sessionId !== 'string') return null;
  if (data.sessionId === '' || /^[0-]+$/.test(data.sessionId)) return null; // no session yet
  return `${event}|${data.sessionId}|${data.clientTime}`;
}

// Device ids that name no device: every client without an advertising id sends the same one.
const PLACEHOLDER_IDS = new Set(['', 'UnSupported', '00000000-0000-0000-0000-000000000000']);

function usableDeviceId(deviceId) {
  if (typeof deviceId !== 'string') return null;
  const id = deviceId.trim();
  return PLACEHOLDER_IDS.has(id) ? null : id;
}

// Purchase tokens are kept only as a hash: enough to match duplicates, useless to a reader.
const SECRET_FIELDS = ['purchaseToken'];

// The arguments themselves when they hold no secret, else a copy with each hashed.
function withoutSecrets(args) {
  let changed = false;
  const kept = args.map((arg) => {
    if (arg === null || typeof arg !== 'object' || Array.isArray(arg)) return arg;
    let copy = null;
    for (const field of SECRET_FIELDS) {
      if (typeof arg[field] !== 'string') continue;
      copy = copy || { ...arg };
      copy[field] = 'sha256:' + crypto.createHash('sha256').update(arg[field]).digest('hex');
    }
    if (copy) changed = true;
    return copy || arg;
  });
  return changed ? kept : args;
}

class Store {
  // `file`: a database path, or ":memory:". `codeBase`: the first account code handed out.
  constructor(file, codeBase) {
    if (!Number.isInteger(codeBase) || codeBase < 0 || codeBase > MAX_CODE) {
      throw new Error(`the first account code must be an integer from 0 to ${MAX_CODE}, not ${codeBase}`);
    }
    this.codeBase = codeBase;
    this.db = new Database(file);
    this.db.pragma('busy_timeout = 5000');
    if (file !== ':memory:' && file !== '') {
      this.db.pragma('journal_mode = WAL'); // readers (sqlite3 on the side) do not block the server
      this.db.pragma('synchronous = NORMAL');
    }
    this.db.exec(SCHEMA);
    this.insertMessage = this.db.prepare(
      'INSERT INTO messages (received_at, sid, event, query, args) VALUES (?, ?, ?, ?, ?)');
    this.insertDelivered = this.db.prepare('INSERT OR IGNORE INTO delivered (key) VALUES (?)');
    this.codeOfDevice = this.db.prepare('SELECT code FROM accounts WHERE device_id = ?').pluck();
    this.hasCode = this.db.prepare('SELECT 1 FROM accounts WHERE code = ?').pluck();
    this.lastCode = this.db.prepare('SELECT MAX(code) FROM accounts').pluck();
    this.insertAccount = this.db.prepare(
      'INSERT INTO accounts (code, device_id, created_at) VALUES (?, ?, ?)');
    // Immediate: two servers on one file must not hand out the same next code.
    this.accountFor = this.db.transaction(this.accountForUnlocked.bind(this)).immediate;
  }

  // The account code of a device: the one it got before, else the next free one.
  // A client without a usable device id keeps `clientCode` when this server issued it.
  // Returns { code, created }.
  accountForUnlocked(deviceId, clientCode, time) {
    const id = usableDeviceId(deviceId);
    if (id !== null) {
      const known = this.codeOfDevice.get(id);
      if (known !== undefined) return { code: known, created: false };
    } else if (Number.isInteger(clientCode) && clientCode >= 0 && this.hasCode.get(clientCode)) {
      return { code: clientCode, created: false };
    }
    const last = this.lastCode.get();
    const code = last === null ? this.codeBase : Math.max(this.codeBase, last + 1);
    if (code > MAX_CODE) throw new Error('no account codes left');
    this.insertAccount.run(code, id, time);
    return { code, created: true };
  }

  // Stores each message of `messages` ({ time, sid, event, queryJson, args }) unless it was
  // stored before (same event, ad session id and client time), all in one transaction. Returns
  // one outcome per message: true when stored, false for such a duplicate. A message whose
  // stored arguments are its own gets their text as `argsJson`.
  addMessagesOnce(messages) {
    if (!this.addMany) {
      this.addMany = this.db.transaction((list) => list.map((m) => {
        const key = deliveryKey(m.event, m.args);
        if (key !== null && this.insertDelivered.run(key).changes === 0) return false;
        const kept = withoutSecrets(m.args);
        const argsJson = JSON.stringify(kept);
        this.insertMessage.run(m.time, m.sid, m.event, m.queryJson, argsJson);
        if (kept === m.args) m.argsJson = argsJson;
        return true;
      }));
    }
    return this.addMany(messages);
  }

  close() {
    if (this.db.open) this.db.close();
  }
}

module.exports = { Store, MAX_CODE };
