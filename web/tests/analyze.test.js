// The engine compiled for the page must answer exactly as the native
// fdtools --json does: same engine, same bytes. Every example and a few
// hundred generated inputs, through every command.
//
// Environment: FDTOOLS_JS (the built fdtools.js), FDTOOLS_NATIVE (the
// native fdtools), FDTOOLS_EXAMPLES (the examples folder).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync} = require('node:child_process');

const createFdtools = require(process.env.FDTOOLS_JS);
const native = process.env.FDTOOLS_NATIVE;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fdtools-web-'));

// Each case: the command and its options, for the page and for fdtools.
const COMMANDS = [
  ['report', {}, []],
  ['keys', {'max-keys': 5}, ['--max-keys', '5']],
  ['cover', {}, []],
  ['normal-forms', {}, []],
  ['lossless', {}, []],
  ['preserve', {}, []],
  ['synthesize', {}, []],
  ['synthesize', {form: 'BCNF'}, ['--bcnf']],
  ['check-decomposition', {form: '3NF'}, ['--3nf']],
  ['synthesize', {form: '4NF'}, ['--4nf']],
  ['check-decomposition', {form: '4NF'}, ['--4nf']],
  ['report', {steps: true}, ['--steps']],
  ['closure', {steps: true, attributes: 'A'}, ['--steps']],
  ['synthesize', {steps: true}, ['--steps']],
  ['synthesize', {form: 'BCNF', steps: true}, ['--bcnf', '--steps']],
];

function runNative(args, input) {
  try {
    return {status: 0, stdout: execFileSync(native, args, {encoding: 'utf8', input})};
  } catch (error) {
    return {status: error.status, stdout: error.stdout};
  }
}

function compare(engine, name, text) {
  const file = path.join(work, name);
  fs.writeFileSync(file, text);
  for (const [command, options, flags] of COMMANDS) {
    const fromPage = engine.analyze(command, text, JSON.stringify(options));
    const fromNative = runNative(['--json', command, ...flags, file,
      ...(options.attributes ? [options.attributes] : [])]);
    if (fromNative.status === 2) {
      assert.ok(JSON.parse(fromPage).error, `${name} ${command}: expected an error`);
      continue;
    }
    assert.strictEqual(fromPage, fromNative.stdout, `${name}: ${command} ${flags.join(' ')}`);
  }
  // The worked solutions the page offers for download.
  for (const format of ['latex', 'markdown']) {
    const fromPage = JSON.parse(engine.analyze('report', text, JSON.stringify({format})));
    // Pasted text has no file name: the native command reads standard
    // input, so that neither titles the document after a file.
    const fromNative = runNative(['--format', format, 'report', '-'], text);
    if (fromNative.status === 2) {
      assert.ok(fromPage.error, `${name} ${format}: expected an error`);
      continue;
    }
    assert.strictEqual(fromPage.document, fromNative.stdout, `${name}: ${format}`);
  }
}

// A small random schema: names from a pool that holds spaces, quotes,
// commas inside quotes and non-ASCII letters (all valid UTF-8).
function randomInput(random) {
  const pool = ['A', 'B', 'C', 'D', 'E', 'F', 'G', 'Stra\u00dfe', '\u540d\u524d', 'a b', "'x,y'", 'id'];
  const count = 2 + Math.floor(random() * 7);
  const names = pool.slice(0, count);
  const pick = (max) => {
    const chosen = new Set();
    const size = Math.floor(random() * (max + 1));
    for (let i = 0; i < size; i++) chosen.add(names[Math.floor(random() * names.length)]);
    return [...chosen];
  };
  const lines = [];
  const tables = Math.floor(random() * 4);
  for (let t = 0; t < tables; t++) {
    const table = pick(4);
    if (table.length) lines.push(table.join(','));
  }
  lines.push('');
  const dependencies = Math.floor(random() * 7);
  // A quarter of them multivalued.
  for (let d = 0; d < dependencies; d++) {
    lines.push(pick(2).join(',') + (random() < 0.25 ? '->>' : '->') + pick(2).join(','));
  }
  return lines.join('\n') + '\n';
}

function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

test('every example gives the native JSON', async () => {
  const engine = await createFdtools();
  const folder = process.env.FDTOOLS_EXAMPLES;
  const examples = fs.readdirSync(folder).filter((f) => f.endsWith('.txt'));
  assert.ok(examples.length >= 3);
  for (const example of examples) {
    compare(engine, example, fs.readFileSync(path.join(folder, example), 'utf8'));
  }
});

test('generated inputs give the native JSON', async () => {
  const engine = await createFdtools();
  const random = seeded(20261209);
  for (let i = 0; i < 300; i++) compare(engine, `generated${i}.txt`, randomInput(random));
});

test('two-file commands and closure give the native JSON', async () => {
  const engine = await createFdtools();
  const first = 'A,B\nB,C\n\nA->B\nB->C\nA->C\n';
  const second = '\nA->B\nB->C\n';
  fs.writeFileSync(path.join(work, 'first.txt'), first);
  fs.writeFileSync(path.join(work, 'second.txt'), second);
  for (const command of ['equivalent', 'check-cover']) {
    const fromNative = runNative(['--json', command, path.join(work, 'first.txt'), path.join(work, 'second.txt')]);
    assert.strictEqual(engine.analyze(command, first, JSON.stringify({second})), fromNative.stdout, command);
  }
  const closure = runNative(['--json', 'closure', path.join(work, 'first.txt'), 'A']);
  assert.strictEqual(engine.analyze('closure', first, JSON.stringify({attributes: 'A'})), closure.stdout);
});

test('the option cases shared with the command and Python', async () => {
  const engine = await createFdtools();
  const table = JSON.parse(fs.readFileSync(process.env.FDTOOLS_OPTION_CASES, 'utf8'));
  for (const c of table.cases) {
    const options = {...c.options, ...(c.second ? {second: table.input} : {})};
    const answer = JSON.parse(engine.analyze(c.command, table.input, JSON.stringify(options)));
    assert.strictEqual(answer.error === undefined ? 'ok' : answer.error, c.outcome, JSON.stringify(c));
  }
});

test('grading and generating give the native JSON', async () => {
  const engine = await createFdtools();
  const exercise = path.join(work, 'exercise.txt');
  const sheet = path.join(work, 'answer');
  const text = 'R(A,B,C,D)\nR1(A,B,C)\nR2(C,D)\nAB -> C\nC -> D\n';
  const answer = '# student 1\nkeys: AB, C\nclosure A: AC\ncover: AB -> CD\nform R2: BCNF\n' +
                 'decomposition:\n S1(A,B)\n S2(C,D)\n';
  fs.writeFileSync(exercise, text);
  fs.writeFileSync(sheet, answer);
  for (const [options, flags] of [[{}, []], [{form: 'BCNF', canonical: true, points: 'keys=2'},
                                           ['--bcnf', '--canonical', '--points', 'keys=2']]]) {
    const fromPage = engine.analyze('grade', text, JSON.stringify({...options, second: answer}));
    const fromNative = runNative(['--json', 'grade', ...flags, exercise, sheet]);
    // The page names the sheet "answer", as the file here is named.
    assert.strictEqual(fromPage, fromNative.stdout.replace(sheet, 'answer'));
  }
  for (const [options, flags] of [
    [{attributes: 6, keys: 2, count: 3, seed: 5}, ['--attributes', '6', '--keys', '2', '--count', '3', '--seed', '5']],
    [{attributes: 7, words: true, form: '3NF', tables: 2, count: 2}, ['--attributes', '7', '--words', '--form', '3NF', '--tables', '2', '--count', '2']],
  ]) {
    const fromPage = engine.analyze('generate', '', JSON.stringify(options));
    assert.strictEqual(fromPage, runNative(['--json', 'generate', ...flags]).stdout);
  }
});

test('discovering dependencies in data gives the native JSON', async () => {
  const engine = await createFdtools();
  const data = path.join(work, 'staff.csv');
  // Semicolons, a byte order mark, CR LF and empty cells, as a spreadsheet
  // exports them.
  const text = '\ufeffemp;dept;floor;note\r\n1;D1;2;\r\n2;D1;2;x\r\n3;D2;3;\r\n4;;1;y\r\n';
  fs.writeFileSync(data, text);
  for (const [options, flags] of [[{}, []], [{'null-distinct': true}, ['--null-distinct']]]) {
    const fromPage = engine.analyze('discover', text, JSON.stringify({...options, source: 'staff.csv'}));
    assert.strictEqual(fromPage, runNative(['--json', 'discover', ...flags, data]).stdout);
  }
  const refused = JSON.parse(engine.analyze('discover', 'a,b\n1\n', '{}'));
  assert.match(refused.error, /1 fields where the header has 2/);
});

test('diagrams give the native pictures', async () => {
  const engine = await createFdtools();
  const text = 'R(A,B,C,D,E)\nR1(A,B,C)\nR2(C,D,E)\nAB -> C\nC -> D\nD -> E\nA -> E\n';
  const file = path.join(work, 'diagram.txt');
  fs.writeFileSync(file, text);
  for (const [options, flags] of [
    [{}, []], [{format: 'dot'}, ['--format', 'dot']], [{format: 'tikz', table: 'R2'}, ['--format', 'tikz', '--table', 'R2']],
    [{format: 'mermaid'}, ['--format', 'mermaid']], [{kind: 'tree'}, ['--kind', 'tree']],
  ]) {
    const fromPage = JSON.parse(engine.analyze('diagram', text, JSON.stringify(options)));
    assert.strictEqual(fromPage.document, runNative(['diagram', ...flags, file]).stdout, flags.join(' '));
  }
});

test('a diagram of 40 attributes is drawn in under 50 ms', async () => {
  const engine = await createFdtools();
  // A textbook shape at 40 attributes: a chain from the key A0, every
  // fifth link with A0 on its left too, and A0 determining A39.
  const names = Array.from({length: 40}, (_, i) => 'A' + i);
  const lines = ['R(' + names.join(', ') + ')'];
  for (let i = 0; i + 1 < 40; ++i) {
    const left = i % 5 === 0 && i > 0 ? `${names[0]}, ${names[i]}` : names[i];
    lines.push(`{${left}} -> {${names[i + 1]}}`);
  }
  lines.push(`{${names[0]}} -> {${names[39]}}`);
  const text = lines.join('\n') + '\n';
  engine.analyze('diagram', text, '{}');
  const times = [];
  for (let run = 0; run < 5; ++run) {
    const started = performance.now();
    const result = JSON.parse(engine.analyze('diagram', text, '{}'));
    times.push(performance.now() - started);
    assert.match(result.document, /^<svg /);
  }
  times.sort((a, b) => a - b);
  assert.ok(times[2] < 50, `median ${times[2]} ms`);
});

test('errors come back as JSON, never as an exception', async () => {
  const engine = await createFdtools();
  const cases = [
    ['keys', 'A\n\nno arrow here\n', '{}', /line 3: no "->"/],
    ['keys', 'A\n\nA->B\n', '{"max-keys": "many"}', /Could not convert: --max-keys = many/],
    ['keys', 'A\n\nA->B\n', '{"max-keys": 0}', /at least 1/],
    ['keys', 'A\n\nA->B\n', '{"max-keys": 1.5}', /not a string, an integer or a boolean/],
    ['keys', 'A\n', 'not json', /not a JSON object/],
    ['closure', 'A\n', '{"attributes": "Z"}', /not in the schema: Z/],
    ['frobnicate', 'A\n', '{}', /unknown command/],
  ];
  for (const [command, text, options, pattern] of cases) {
    const answer = JSON.parse(engine.analyze(command, text, options));
    assert.match(answer.error, pattern, `${command} ${options}`);
  }
});
