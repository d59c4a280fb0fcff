'use strict';
// The throughput reference for bench/net_throughput: the official Socket.IO client (npm
// socket.io-client) connects like the game does and, for each stdin line "go N", sends N copies
// of one event as fast as it can (no acknowledgements, as the game's ordinary logs). The
// benchmark times it at the server, as it times the game.
//   node bench/throughput-client.js URL EVENT PAYLOAD_JSON [QUERY_JSON]
const readline = require('readline');
const { io } = require('socket.io-client');

const [url, event, payloadText, queryText] = process.argv.slice(2);
if (!url || !event || payloadText === undefined) {
  process.stderr.write('usage: throughput-client.js URL EVENT PAYLOAD_JSON [QUERY_JSON]\n');
  process.exit(2);
}
const target = new URL(url);
const payload = JSON.parse(payloadText);
const socket = io(target.origin, {
  path: target.pathname,
  transports: ['websocket'],
  query: JSON.parse(queryText || '{}'),
  reconnection: false,
});
socket.on('connect_error', (e) => {
  process.stderr.write(`throughput client: ${e.message}\n`);
  process.exit(1);
});

// "cpu" answers with the CPU time this process has used so far, in microseconds.
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const [word, count] = line.trim().split(/\s+/);
  if (word === 'cpu') {
    const used = process.cpuUsage();
    process.stdout.write(`cpu ${used.user + used.system}\n`);
    return;
  }
  if (word !== 'go') return;
  for (let i = 0; i < Number(count); ++i) socket.emit(event, payload);
});
process.stdin.on('end', () => {
  socket.close();
  process.exit(0);
});
