// The page around the engine: reads the text area, asks the engine for the
// report as JSON, and draws it. Names are untrusted text: they only ever
// reach the page as text nodes, never as markup.
'use strict';

const EXAMPLE = [
  'Student,Name,Dept', 'Dept,Faculty', 'Course,Title,Credits', 'Student,Course,Grade',
  '', 'Student->Name,Dept', 'Dept->Faculty', 'Student->Faculty',
  'Course->Title,Credits', 'Student,Course->Grade', ''].join('\n');

const $ = (id) => document.getElementById(id);
let pending = 0;

function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (key === 'class') node.className = value; else node.setAttribute(key, value);
  }
  for (const child of children) {
    if (child === null || child === undefined) continue;
    node.append(child instanceof Node ? child : String(child));
  }
  return node;
}

const setText = (names) => el('span', {class: 'set'}, '{' + names.join(',') + '}');
// A multivalued dependency (kind "mvd") gets the two-headed arrow.
const depText = (d) => el('span', {class: 'set'},
    '{' + d.left.join(',') + '} ' + (d.kind === 'mvd' ? '\u21a0' : '\u2192') + ' {' + d.right.join(',') + '}');
const hasMultivalued = (report) => report.dependencies.some((d) => d.kind === 'mvd');
const badge = (text, kind) => el('span', {class: 'badge ' + (kind || '')}, text);

// Long lists show their first 200 items and a button for the rest: a
// schema of thousands of dependencies would otherwise hold the page up
// drawing what nobody scrolls to.
const LIST_SHOWN = 200;

function list(items, render) {
  const ul = el('ul');
  for (const item of items.slice(0, LIST_SHOWN)) ul.append(el('li', null, render(item)));
  if (items.length <= LIST_SHOWN) return ul;
  const more = el('button', {type: 'button', class: 'showAll'}, 'Show all ' + items.length);
  more.addEventListener('click', () => {
    for (const item of items.slice(LIST_SHOWN)) ul.append(el('li', null, render(item)));
    more.remove();
  });
  return el('div', null, ul, more);
}

// The page lists up to 1,000 keys unless asked for more (the command's
// default is 10,000): it shows 200 of them at first, and on a schema with
// thousands of keys listing the rest would take most of the wait.
const MAX_KEYS_DEFAULT = 1000;
const maxKeysWanted = () => Math.max(1, parseInt($('maxKeys').value, 10) || MAX_KEYS_DEFAULT);

function fill(id, ...children) {
  const section = $(id);
  section.replaceChildren(...children.filter((c) => c !== null));
}

// The engine runs in a worker, so that the page never waits on it. A file://
// page may not load a worker's script, so the worker is made from the
// engine's own source (fdtoolsEngine, in fdtools.js). A run overtaken by a
// newer input, or cancelled, ends with its worker.
//
// A report of a large schema is megabytes of JSON: parsed, or copied in,
// in one piece it would hold the page up for over 100 ms. The worker parses
// it and sends it in parts of about PART_NODES values each, every part a
// task of its own on the page: first the report with its heavy lists
// emptied, then their items, a list's items always after the list.
const PART_NODES = 20000;
const WORKER_BODY = `
const ready = createFdtools();
${splitReport.toString()}
onmessage = async (event) => {
  const engine = await ready;
  const {id, command, text, options} = event.data;
  const report = JSON.parse(engine.analyze(command, text, options));
  const parts = splitReport(report, ${PART_NODES});
  postMessage({id, report, parts: parts.length});
  for (const part of parts) postMessage({id, path: part.path, items: part.items});
};`;

// Empties each list in `report` that holds more than `limit` values in all
// and returns its items as parts {path, items} of at most about `limit`
// values, in the order they can be put back: a list before the lists
// inside its items. Runs in the worker.
function splitReport(report, limit) {
  const parts = [];
  const pathOf = (at) => {
    const path = [];
    for (let p = at; p.parent !== null; p = p.parent) path.unshift(p.key);
    return path;
  };
  // Returns how many values `value` still holds once split.
  const weigh = (value, at) => {
    if (value === null || typeof value !== 'object') return 1;
    if (!Array.isArray(value)) {
      let total = 1;
      for (const key of Object.keys(value)) total += weigh(value[key], {parent: at, key});
      return total;
    }
    const weights = value.map((item, key) => weigh(item, {parent: at, key}));
    const total = weights.reduce((sum, w) => sum + w, 1);
    if (total <= limit) return total;
    const path = pathOf(at);
    const items = value.splice(0);
    let from = 0;
    let load = 0;
    for (let i = 0; i < items.length; ++i) {
      if (i > from && load + weights[i] > limit) {
        parts.push({path, items: items.slice(from, i)});
        from = i;
        load = 0;
      }
      load += weights[i];
    }
    parts.push({path, items: items.slice(from)});
    return 1;
  };
  weigh(report, {parent: null, key: null});
  // A stable sort: the parts of one list keep their order.
  return parts.sort((a, b) => a.path.length - b.path.length);
}

// Puts a part from splitReport back where it was taken from.
function mergePart(report, path, items) {
  let list = report;
  for (const key of path) list = list[key];
  for (const item of items) list.push(item);
}

let worker = null;
let workerUrl = null;
let nextRequest = 0;
// Requests the worker has not answered in full yet: id -> {resolve, reject,
// report, partsLeft}.
const waiting = new Map();

class Cancelled extends Error {}

function finish(id, request) {
  waiting.delete(id);
  request.resolve(request.report);
  if (waiting.size === 0) setWorking(false);
}

function startWorker() {
  if (!workerUrl) {
    const source = 'const createFdtools = (' + fdtoolsEngine.toString() + ')();\n' + WORKER_BODY;
    workerUrl = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  }
  worker = new Worker(workerUrl);
  worker.onmessage = (event) => {
    const {id, report, parts, path, items} = event.data;
    const request = waiting.get(id);
    if (!request) return;
    if (report !== undefined) {
      request.report = report;
      request.partsLeft = parts;
    } else {
      mergePart(request.report, path, items);
      --request.partsLeft;
    }
    if (request.partsLeft === 0) finish(id, request);
  };
  worker.onerror = (event) => {
    for (const request of waiting.values()) request.reject(new Error(event.message));
    waiting.clear();
    setWorking(false);
  };
}

function analyze(command, text, options) {
  if (!worker) startWorker();
  const id = ++nextRequest;
  setWorking(true);
  return new Promise((resolve, reject) => {
    waiting.set(id, {resolve, reject});
    worker.postMessage({id, command, text, options: JSON.stringify(options)});
  });
}

// Ends whatever the engine is doing: its answers are not wanted any more.
function cancelWork() {
  if (waiting.size === 0) return;
  worker.terminate();
  worker = null;
  for (const request of waiting.values()) request.reject(new Cancelled('cancelled'));
  waiting.clear();
  setWorking(false);
}

// What the status said before the engine was asked, to show again after.
let statusBefore = '';

function setWorking(working) {
  const status = $('status');
  const busy = status.textContent === 'working\u2026';
  if (working && !busy) statusBefore = status.textContent;
  if (!working && busy) status.textContent = statusBefore;
  if (working) status.textContent = 'working\u2026';
  $('cancel').hidden = !working;
}

// Runs `work`, and drops its result quietly when it was cancelled.
async function unlessCancelled(work) {
  try {
    return await work();
  } catch (error) {
    if (error instanceof Cancelled) return undefined;
    throw error;
  }
}

// "table 2", or the table's own name in the exercise notation.
const tableLabel = (report, i) => (report.tableNames ? report.tableNames[i] : 'table ' + i);

function drawOverview(report) {
  fill('overview',
    el('p', {id: 'readAs'}, 'Read as: ' + report.input.text),
    el('h3', null, 'Attributes (' + report.attributes.length + ')'), setText(report.attributes),
    el('h3', null, 'Tables'), list(report.tables.map((t, i) => [t, i]),
      ([t, i]) => el('span', null, tableLabel(report, i) + ': ', setText(t))),
    el('h3', null, 'Dependencies'), list(report.dependencies.map((d, i) => [d, i]),
      ([d, i]) => el('span', null, i + ': ', depText(d))),
    report.warnings.length ? el('h3', null, 'Warnings') : null,
    report.warnings.length ? list(report.warnings, (w) => w) : null);
}

function drawKeys(keys) {
  fill('keys',
    el('p', null, keys.keys.length + ' candidate key' + (keys.keys.length === 1 ? '' : 's'),
       keys.complete ? '' : ' (not all: the enumeration stopped at its limit)'),
    list(keys.keys, setText),
    el('p', null, 'Prime attributes: ', setText(keys.prime)),
    stepsBox('keys'));
}

function drawCover(cover) {
  fill('cover', el('p', null, 'A minimal cover, ' + cover.length + ' dependencies:'),
       list(cover, depText), stepsBox('cover'));
}

// What a witness's rows show, then the rows, the cells that make the point
// marked (the dependency's sides, or the row a lossy join adds).
function witnessContent(w) {
  const marked = new Set(w.dependency ? [...w.dependency.left, ...w.dependency.right] : []);
  const head = el('tr', null, el('th', null, 'row'), ...w.columns.map((c) => el('th', null, c)));
  const rows = w.rows.map((row, r) => el('tr', null, el('th', null, String(r)),
    ...row.map((v, c) => el('td', marked.has(w.columns[c]) ? {class: 'marked'} : null, v))));
  if (w.joinedRow) {
    rows.push(el('tr', {class: 'joined'}, el('th', null, 'joined'),
      ...w.joinedRow.map((v) => el('td', {class: 'marked'}, v))));
  }
  return [el('p', null, w.text.charAt(0).toUpperCase() + w.text.slice(1) + '.'),
          el('div', {class: 'scroll'}, el('table', {class: 'grid'}, head, ...rows))];
}

// The example data of one tab's command, asked of the engine once per input
// when a "Show example data" of that tab is first opened: rows for every
// "no" of a large schema would make the report many times larger.
const witnessRuns = new Map();
function witnessesOf(tab) {
  if (!witnessRuns.has(tab)) {
    witnessRuns.set(tab, unlessCancelled(() => analyze(STEPS_COMMAND[tab], $('input').value,
      {'max-keys': maxKeysWanted(), witness: true})));
  }
  return witnessRuns.get(tab);
}

// "Show example data" under a "no" of `tab`; `pick` finds its witness in
// the answer with witnesses.
function witnessBox(tab, pick) {
  const body = el('div');
  const box = el('details', {class: 'witness'}, el('summary', null, 'Show example data'), body);
  box.addEventListener('toggle', () => {
    if (!box.open || body.hasChildNodes()) return;
    body.replaceChildren(el('p', {class: 'muted'}, 'working\u2026'));
    witnessesOf(tab).then((result) => {
      if (result === undefined) {
        // Overtaken by a newer input: asked again on the next opening.
        witnessRuns.delete(tab);
        body.replaceChildren();
        box.open = false;
        return;
      }
      const w = result.error ? null : pick(result);
      body.replaceChildren(...(w ? witnessContent(w)
        : [el('p', {class: 'muted'}, result.error || 'No example data for this answer.')]));
    });
  });
  return box;
}

function formCard(title, nf, relation) {
  const card = el('div', {class: 'card'}, el('strong', null, title + ' '), setText(nf.attributes), ' ');
  if (!nf.decided) {
    card.append(badge('undecided'), el('p', {class: 'muted'}, nf.reason));
    return card;
  }
  const good = nf.form === '4NF' || nf.form === 'BCNF';
  card.append(badge(nf.form, good ? 'good' : nf.form === '3NF' ? '' : 'bad'));
  card.append(el('div', null, nf.keysComplete === false ? 'Keys (not all listed): ' : 'Keys: ',
                 ...nf.keys.map((k, i) => [i ? ', ' : '', setText(k)]).flat()));
  if (nf.coverComplete === false) {
    card.append(el('p', {class: 'muted'}, 'The dependencies that hold in this table are too many to list; ' +
                   'the form is decided without them.'));
  }
  if (nf.cover.length) card.append(el('div', null, 'Holds: '), list(nf.cover, depText));
  if (nf.violations.length) {
    card.append(el('div', null, 'Violations:'), list(nf.violations, (v) =>
      el('span', null, el('span', {class: 'violation'}, depText(v), ' breaks ' + v.violates.join(', ')),
         lastMultivalued ? null : witnessBox('forms', (r) => {
           const forms = r.normalForms;
           const result = relation === 0 ? forms.schema : forms.tables[relation - 1];
           return result.violations[nf.violations.indexOf(v)].witness;
         }))));
  }
  return card;
}

// A picture the engine drew, as an image: the SVG never becomes part of
// the page, so no name in it can act as markup; its alt text says what it
// shows.
function pictureOf(svg, alt) {
  return el('img', {class: 'diagram', alt,
                    src: 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg)});
}

// Each card gets its dependency diagram above it, when the relation is
// small enough to draw; drawn after the cards, so that they wait for none.
const MAX_DIAGRAM_ATTRIBUTES = 40;

async function addDiagram(card, table, attributes) {
  if (attributes > MAX_DIAGRAM_ATTRIBUTES) return;
  const options = table === null ? {} : {table: String(table)};
  const result = await unlessCancelled(() => analyze('diagram', $('input').value, options));
  if (!result || result.error) return;
  const title = table === null ? 'the whole schema' : 'table ' + table;
  card.prepend(el('div', {class: 'scroll'}, pictureOf(result.document, 'Dependency diagram of ' + title)));
}

function drawForms(report) {
  const forms = report.normalForms;
  const name = (i) => (report.tableNames ? report.tableNames[i] : 'Table ' + i);
  const cards = [formCard('Whole schema', forms.schema, 0),
                 ...forms.tables.map((t, i) => formCard(name(i), t, i + 1))];
  fill('forms', ...cards, stepsBox('forms'));
  addDiagram(cards[0], null, forms.schema.attributes.length);
  forms.tables.forEach((t, i) => addDiagram(cards[i + 1], report.tableNames ? report.tableNames[i] : i,
                                            t.attributes.length));
}

// A tableau too large to send whole comes as its changed cells.
function drawCompactTableau(chase, tableCount) {
  const compact = chase.compactTableau;
  const byRow = new Map();
  for (const c of compact.changed) {
    if (!byRow.has(c.row)) byRow.set(c.row, []);
    byRow.get(c.row).push(c.column + ' ' + c.symbol);
  }
  const items = [...byRow].map(([row, cells]) => el('li', null, 'row ' + row + ': ' + cells.join(', ')));
  const shown = 200;
  const list = el('ul', {id: 'tableau'}, ...items.slice(0, shown));
  let more = null;
  if (items.length > shown) {
    more = el('button', {type: 'button', id: 'showAllRows'}, 'Show all ' + items.length + ' rows');
    more.addEventListener('click', () => { list.append(...items.slice(shown)); more.remove(); });
  }
  return [el('p', null, 'The tableau has ' + tableCount + ' rows of ' + compact.columns
             + ' columns, too many cells to draw: every cell is as it started (a where the row\'s table has the '
             + 'attribute, the row\'s own unknown elsewhere) except these ' + compact.changed.length
             + '. Rows all distinguished: ' + (compact.distinguishedRows.join(', ') || 'none') + '.'),
          list, more].filter(Boolean);
}

function drawLossless(report) {
  const chase = report.lossless;
  if (chase.compactTableau) {
    const verdict = el('p', null, 'The join is ', badge(chase.lossless ? 'lossless' : 'lossy', chase.lossless ? 'good' : 'bad'), '.');
    fill('lossless', verdict, ...drawCompactTableau(chase, report.tables.length), stepsBox('lossless'));
    return;
  }
  const head = el('tr', null, el('th', null, 'table'), ...report.attributes.map((a) => el('th', null, a)));
  // Rows after one per table are those that multivalued dependencies added.
  const rows = chase.tableau.map((row, r) => {
    const all = row.every((c) => c === 'a');
    const label = r < report.tables.length ? String(r) : r + ' (added)';
    return el('tr', all ? {class: 'distinguished'} : null, el('th', null, label + (all ? ' \u2713' : '')),
              ...row.map((c) => el('td', c === 'a' ? {class: 'a'} : null, c)));
  });
  const verdict = chase.decided === false
    ? el('p', null, 'The join is ', badge('undecided'), ': ' + chase.reason + '.')
    : el('p', null, 'The join is ', badge(chase.lossless ? 'lossless' : 'lossy', chase.lossless ? 'good' : 'bad'),
       !chase.lossless ? ': no row of the final chase tableau is all distinguished; the tableau is a counterexample.'
       : chase.tableau.some((row) => row.every((c) => c === 'a'))
         ? ': a row of the final chase tableau is all distinguished (a).'
         : ': the chase outgrew its limits, but the tables join losslessly pair by pair (each on a shared part '
           + 'that multidetermines one side); below, their rows.');
  fill('lossless', verdict,
    el('div', {class: 'scroll'}, el('table', {class: 'grid', id: 'tableau'}, head, ...rows)),
    chase.lossless ? null : witnessBox('lossless', (r) => r.lossless.witness),
    stepsBox('lossless'));
}

function drawPreservation(report) {
  const p = report.preservation;
  fill('preserve',
    el('p', null, p.preserved ? p.text : 'Some dependencies are lost.'),
    p.passesComplete === false
      ? el('p', {class: 'muted'}, 'The passes of the later dependencies are too long to show; their verdicts stand.')
      : null,
    ...p.dependencies.map((d, i) => {
      const card = el('div', {class: 'card ' + (d.preserved ? 'preserved' : 'lost')},
        el('strong', null, 'Dependency ' + i + ' '), depText(d), ' ', badge(d.preserved ? 'preserved' : 'lost'));
      // A dependency past the limit comes without its passes.
      if (d.steps) card.append(list(d.steps, (s) => el('span', null, 'pass ' + s.pass + ', table ' + s.table + ' adds ', setText(s.added))));
      if (d.reached) card.append(el('div', null, 'Reaches: ', setText(d.reached)));
      if (!d.preserved) card.append(el('div', {class: 'violation'}, 'Missing: ', setText(d.missing)));
      if (!d.preserved && !lastMultivalued) {
        card.append(witnessBox('preserve', (r) => r.preservation.dependencies[i].witness));
      }
      return card;
    }),
    stepsBox('preserve'));
}

// "Show steps": drawn when opened, from a run of the engine with steps for
// that tab's command alone, so that editing the input stays as fast.
const STEPS_COMMAND = {keys: 'keys', cover: 'cover', forms: 'normal-forms', lossless: 'lossless', preserve: 'preserve'};
// The tabs whose steps are open: they stay open when the input changes.
const openSteps = new Set();

function stepsBox(tab) {
  const body = el('div');
  const box = el('details', {class: 'steps', id: 'steps-' + tab}, el('summary', null, 'Show steps'), body);
  box.addEventListener('toggle', () => {
    if (!box.open) {
      openSteps.delete(tab);
      return;
    }
    openSteps.add(tab);
    if (body.hasChildNodes()) return;
    body.replaceChildren(el('p', {class: 'muted'}, 'working\u2026'));
    unlessCancelled(() => drawSteps(tab)).then((nodes) => {
      if (nodes) body.replaceChildren(...nodes.filter((n) => n !== null));
    });
  });
  if (openSteps.has(tab)) box.open = true;
  return box;
}

const numbered = (items, render) => el('ol', null, ...items.map((item) => el('li', null, ...[render(item)].flat())));
// The steps as the engine words them: each step's "text".
const stepTexts = (steps) => numbered(steps, (s) => s.text);
const cutShort = (complete) => (complete === false
  ? el('p', {class: 'muted'}, 'The steps stop here: a list of steps is cut at its limit.') : null);

const STEP_DRAWERS = {
  keys: (r) => [stepTexts(r.keys.steps), cutShort(r.keys.stepsComplete)],
  cover: (r) => [r.coverSteps.steps.length ? stepTexts(r.coverSteps.steps)
    : el('p', null, r.coverSteps.text), cutShort(r.coverSteps.stepsComplete)],
  forms: (r) => {
    const f = r.normalForms;
    const relations = [['Whole schema', f.schema], ...f.tables.map((t, i) => [tableLabel(r, i), t])];
    const parts = relations.filter(([, nf]) => nf.decided && nf.violations.length).map(([title, nf]) =>
      el('div', null, el('strong', null, title + ' '), setText(nf.attributes),
        list(nf.violations, (v) => el('span', null, depText(v), ' breaks ' + v.violates.join(', ') + ': ' + v.reason.text))));
    return parts.length ? parts : [el('p', null, 'No violations: every relation is in its strongest form.')];
  },
  lossless: (r) => {
    const chase = r.lossless;
    if (!chase.steps) return [el('p', null, 'No steps for the chase with multivalued dependencies: only its answer.')];
    const head = el('tr', null, el('th', null, 'row'), ...r.attributes.map((a) => el('th', null, a)));
    const rows = chase.initial.map((row, i) => el('tr', null, el('th', null, String(i)),
      ...row.map((c) => el('td', c === 'a' ? {class: 'a'} : null, c))));
    return [el('p', null, 'The initial tableau: one row per table, a where the table has the attribute.'),
      el('div', {class: 'scroll'}, el('table', {class: 'grid', id: 'initialTableau'}, head, ...rows)),
      chase.steps.length ? stepTexts(chase.steps)
        : el('p', null, chase.text),
      cutShort(chase.stepsComplete)];
  },
  preserve: (r) => {
    const lost = r.preservation.dependencies.filter((d) => !d.preserved);
    return r.preservation.preserved
      ? [el('p', null, 'Every dependency is preserved: each one\'s passes above reach its right side.')]
      : [list(lost, (d) => el('span', null, depText(d), ': ' + d.why))];
  },
};

async function drawSteps(tab) {
  const maxKeys = maxKeysWanted();
  const result = await analyze(STEPS_COMMAND[tab], $('input').value, {'max-keys': maxKeys, steps: true});
  if (result.error) return [el('p', null, result.error)];
  const nodes = STEP_DRAWERS[tab](result);
  // The chase drawn too: the tableau after each step, what it changed.
  if (tab === 'lossless' && $('input').value.split('\n').length < 200) {
    const chase = await analyze('diagram', $('input').value, {kind: 'chase'});
    if (!chase.error) nodes.push(el('div', {class: 'scroll'}, pictureOf(chase.document, 'The chase, step by step')));
  }
  return nodes;
}

async function downloadDocument(format) {
  const maxKeys = maxKeysWanted();
  const result = await analyze('report', $('input').value, {'max-keys': maxKeys, format});
  if (result.error) {
    $('status').textContent = 'cannot write the worked solution: ' + result.error;
    return;
  }
  download(format === 'latex' ? 'fdtools-solution.tex' : 'fdtools-solution.md', result.document);
}

function download(name, text) {
  const link = el('a', {href: URL.createObjectURL(new Blob([text], {type: 'text/plain'})), download: name});
  document.body.append(link);
  link.click();
  link.remove();
}

async function drawSynthesis(text, maxKeys, multivalued) {
  const methods = multivalued ? ['3NF', 'BCNF', '4NF'] : ['3NF', 'BCNF'];
  const results = [];
  for (const method of methods) {
    results.push(await analyze('synthesize', text, {'max-keys': maxKeys, form: method, steps: true}));
  }
  const cards = methods.map((method, i) => {
    const result = results[i];
    if (result.error) return el('div', {class: 'card'}, el('strong', null, method + ': '), result.error);
    const s = result.synthesis;
    const file = s.file;
    const button = el('button', {'data-method': method}, 'Download as input file');
    button.addEventListener('click', () => download('input-' + method.toLowerCase() + '.txt', file));
    const card = el('div', {class: 'card'}, el('strong', null, method + ' decomposition '),
      badge(s.lossless ? 'lossless' : 'lossy', s.lossless ? 'good' : 'bad'), ' ',
      badge(s.preserved ? 'preserving' : 'not preserving', s.preserved ? 'good' : 'bad'),
      list(s.tables, setText),
      s.lost.length ? el('div', {class: 'violation'}, 'Lost: ', ...s.lost.map((d, i) => [i ? ', ' : '', depText(d)]).flat()) : null,
      button,
      el('details', {class: 'steps'}, el('summary', null, 'Show steps'), stepTexts(s.steps)));
    return card;
  });
  fill('synthesis', ...cards);
  // The tree of each method: the 3NF synthesis's tables, the splits.
  methods.forEach(async (method, i) => {
    if (results[i].error) return;
    const tree = await unlessCancelled(() => analyze('diagram', text, {kind: 'tree', form: method}));
    if (!tree || tree.error) return;
    cards[i].append(el('div', {class: 'scroll'}, pictureOf(tree.document, method + ' decomposition tree')));
  });
  return true;
}

let synthesisFor = null;
// Whether the last input read had multivalued dependencies: then 4NF too.
let lastMultivalued = false;

function showSynthesis() {
  const text = $('input').value;
  const maxKeys = maxKeysWanted();
  const key = maxKeys + '\n' + text;
  if (synthesisFor === key) return;
  synthesisFor = key;
  unlessCancelled(() => drawSynthesis(text, maxKeys, lastMultivalued)).then((done) => {
    // Cancelled: drawn again when next shown.
    if (done === undefined && synthesisFor === key) synthesisFor = null;
  });
}

function showError(message) {
  const box = $('error');
  box.textContent = message || '';
  box.style.display = message ? 'block' : 'none';
}

// The examples of the menu: both notations, a lossy join, a lost
// dependency and an MVD.
const EXAMPLES = [
  ['Students and courses (fdcheck format)', EXAMPLE],
  ['A textbook exercise (R(A, B, C, D, E))', 'R(A, B, C, D, E)\nAB -> C, C -> D, D -> E\nR1(A, B, C)\nR2(C, D, E)\n'],
  ['Words as names (Student(Id, Name, Dept))', 'Student(Id, Name, Dept, Faculty)\nId -> Name, Dept\nDept -> Faculty\n'],
  ['A lossy join', 'R(A, B, C)\nA -> B\nR1(A, B)\nR2(B, C)\n'],
  ['A dependency that is lost', 'Address(Street, City, Zip)\nStreet, City -> Zip\nZip -> City\nR1(Street, Zip)\nR2(City, Zip)\n'],
  ['Multivalued dependencies (4NF)', 'CTB(Course, Teacher, Book)\nCourse ->> Teacher\nCT(Course, Teacher)\nCB(Course, Book)\n'],
];

// The link: #tab=keys&maxKeys=10&input=..., the input last; each value
// percent-encoded. Older links hold only #input=...
function readFragment() {
  const fields = {};
  const hash = location.hash.slice(1);
  if (!hash) return {fields};
  for (const part of hash.split('&')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    try {
      fields[part.slice(0, at)] = decodeURIComponent(part.slice(at + 1));
    } catch (error) {
      return {fields, broken: 'This link is broken (' + part.slice(0, at) + ' cannot be decoded): ' +
        'it was cut short or changed. Type or open an input instead.'};
    }
  }
  return {fields};
}

function currentTab() {
  const tab = document.querySelector('nav [aria-selected="true"]');
  return tab ? tab.dataset.tab : 'overview';
}

function writeFragment(text, maxKeys) {
  const hash = '#tab=' + currentTab() + '&maxKeys=' + maxKeys + '&input=' + encodeURIComponent(text);
  lastFragment = hash;
  history.replaceState(null, '', hash);
}

let lastFragment = null;

function markOutdated(outdated) {
  $('results').classList.toggle('stale', outdated);
  for (const button of document.querySelectorAll('#results .answers button')) button.disabled = outdated;
}

function drawWarnings(warnings) {
  $('warnings').replaceChildren(...warnings.map((w) => el('li', null, w)));
}

let runs = 0;
let lastReport = null;
const drawnTabs = new Set();
const TAB_DRAWERS = {
  overview: (r) => drawOverview(r),
  keys: (r) => drawKeys(r.keys),
  cover: (r) => drawCover(r.cover),
  forms: (r) => drawForms(r),
  lossless: (r) => drawLossless(r),
  preserve: (r) => drawPreservation(r),
};

const shownTab = () => document.querySelector('#results section.shown').id;

function drawTab(tab) {
  if (!lastReport || drawnTabs.has(tab) || !TAB_DRAWERS[tab]) return;
  drawnTabs.add(tab);
  TAB_DRAWERS[tab](lastReport);
}

async function run() {
  const text = $('input').value;
  const maxKeys = maxKeysWanted();
  writeFragment(text, maxKeys);
  // A newer input overtakes whatever is still being worked out.
  cancelWork();
  const generation = ++runs;
  const started = performance.now();
  const report = await unlessCancelled(() => analyze('report', text, {'max-keys': maxKeys}));
  if (report === undefined || generation !== runs) return;
  if (report.error) {
    showError(report.error);
    drawWarnings([]);
    // The answers below are for the last input that could be read.
    markOutdated(true);
    $('status').textContent = '';
    document.body.dataset.analyses = String(Number(document.body.dataset.analyses || 0) + 1);
    return;
  }
  showError('');
  lastMultivalued = hasMultivalued(report);
  drawWarnings(report.warnings);
  // Each tab is drawn when first shown, and kept until the input changes.
  lastReport = report;
  drawnTabs.clear();
  witnessRuns.clear();
  for (const tab of Object.keys(TAB_DRAWERS)) {
    if (tab !== shownTab()) fill(tab);
  }
  drawTab(shownTab());
  markOutdated(false);
  // Synthesis runs the engine once per method: only when its tab is open.
  synthesisFor = null;
  if ($('synthesis').classList.contains('shown')) showSynthesis();
  $('status').textContent = 'analysed in ' + Math.round(performance.now() - started) + ' ms';
  document.body.dataset.analyses = String(Number(document.body.dataset.analyses || 0) + 1);
}

// The grades of the answer sheet against the exercise in the editor: each
// question's points, each criterion passed or failed with its feedback and
// the rows that show it.
async function gradeAnswer() {
  const result = await analyze('grade', $('input').value,
      {second: $('answer').value, form: $('gradeForm').value});
  const graded = $('graded');
  if (result.error) {
    graded.replaceChildren(el('p', {class: 'violation', role: 'alert'}, 'Cannot grade: ' + result.error));
    return;
  }
  const answer = result.grade.answers[0];
  const parts = [el('p', null, badge(answer.points + ' of ' + answer.maxPoints + ' points',
      answer.points === answer.maxPoints ? 'good' : 'bad'))];
  if (answer.error) parts.push(el('p', {class: 'violation'}, answer.error));
  if (answer.warnings.length) parts.push(list(answer.warnings, (w) => w));
  for (const question of answer.questions) {
    const card = el('div', {class: 'card question'},
        el('strong', null, question.question), ' ',
        badge(question.points + ' of ' + question.maxPoints, question.points === question.maxPoints ? 'good' : 'bad'));
    card.append(list(question.criteria, (c) => {
      const item = el('span', {class: c.passed ? 'passed' : 'failed'},
          badge(c.passed ? 'passed' : 'failed', c.passed ? 'good' : 'bad'), ' ', c.name,
          ' (' + c.points + ' of ' + c.maxPoints + ')', c.feedback ? ': ' + c.feedback : '');
      if (!c.witness) return item;
      const rows = c.witness.rows.map((row) => el('tr', null, ...row.map((v) => el('td', null, v))));
      if (c.witness.joinedRow) {
        rows.push(el('tr', {class: 'joined'}, ...c.witness.joinedRow.map((v) => el('td', {class: 'marked'}, v))));
      }
      return el('span', null, item, el('div', {class: 'scroll'}, el('table', {class: 'grid'},
          el('tr', null, ...c.witness.columns.map((name) => el('th', {scope: 'col'}, name))), ...rows)));
    }));
    parts.push(card);
  }
  graded.replaceChildren(...parts);
}

// A new exercise with the properties chosen, into the editor; the seed
// moves on, so that the next one is another.
async function makeExercise() {
  const options = {attributes: Number($('exAttributes').value) || 6,
                   seed: Number($('exSeed').value) || 0};
  if ($('exKeys').value) options.keys = Number($('exKeys').value);
  if ($('exForm').value) options.form = $('exForm').value;
  if (Number($('exTables').value) > 0) options.tables = Number($('exTables').value);
  if ($('exJoin').value) options[$('exJoin').value] = true;
  if ($('exWords').checked) options.words = true;
  const result = await analyze('generate', '', options);
  if (result.error) {
    $('status').textContent = 'no exercise: ' + result.error;
    return;
  }
  if (!result.generate.complete) {
    $('status').textContent = 'no exercise: ' + result.generate.stopped;
    return;
  }
  $('exSeed').value = String(options.seed + 1);
  load(result.generate.variants[0].text);
}

// The data opened last, to find its dependencies again with the other
// rule for empty cells.
let openedData = null;

// The dependencies and keys that hold in a table of data (CSV or a table
// of tablejoin's format), shown above the editor, ready to become the
// exercise.
async function discoverData() {
  if (!openedData) return;
  const result = await analyze('discover', openedData.text,
      {'null-distinct': $('nullDistinct').checked, source: openedData.name});
  const panel = $('discovered');
  const shown = $('discoveredAnswer');
  panel.hidden = false;
  if (result.error) {
    $('useAsExercise').disabled = true;
    shown.replaceChildren(el('p', {class: 'violation'}, openedData.name + ': ' + result.error));
    return;
  }
  const found = result.discover;
  $('useAsExercise').disabled = false;
  panel.dataset.file = found.file;
  // The engine's own sentences, as the discovered file's comments have
  // them; then the dependencies.
  const parts = found.summary.map((line) => el('p', null, line));
  parts.push(list(found.dependencies, depText));
  const count = found.dependencies.length;
  shown.replaceChildren(...parts);
  $('status').textContent = 'found ' + count + (count === 1 ? ' dependency' : ' dependencies') +
      ' in ' + openedData.name;
}

// The bytes of a file as text: UTF-8 when they are valid UTF-8, else
// ISO 8859-2, the code page of fdcheck's own files; the engine is given
// text, never raw bytes.
function decodeFile(file, then) {
  const reader = new FileReader();
  reader.onload = () => {
    let text;
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(reader.result);
    } catch (error) {
      text = new TextDecoder('iso-8859-2').decode(reader.result);
    }
    then(text);
  };
  reader.readAsArrayBuffer(file);
}

function openData(file) {
  decodeFile(file, (text) => {
    openedData = {name: file.name, text};
    unlessCancelled(discoverData);
  });
}

function schedule() {
  clearTimeout(pending);
  pending = setTimeout(run, 250);
}

function load(text) {
  $('input').value = text;
  run();
}

function readFile(file) {
  decodeFile(file, load);
}

function selectTab(tab, focus) {
  for (const other of document.querySelectorAll('nav [role="tab"]')) {
    const chosen = other === tab;
    other.setAttribute('aria-selected', String(chosen));
    other.tabIndex = chosen ? 0 : -1;
  }
  if (focus) tab.focus();
  for (const section of document.querySelectorAll('#results section')) {
    section.classList.toggle('shown', section.id === tab.dataset.tab);
  }
  drawTab(tab.dataset.tab);
  if (tab.dataset.tab === 'synthesis') showSynthesis();
  writeFragment($('input').value, maxKeysWanted());
}

// The schema as a strict file for fdcheck: to the clipboard where the page
// may write it, else as a download.
async function copyStrict() {
  const result = await analyze('convert', $('input').value, {to: 'strict'});
  if (result.error) {
    $('status').textContent = 'cannot copy: ' + result.error;
    return;
  }
  const text = result.convert.text;
  try {
    await navigator.clipboard.writeText(text);
    $('status').textContent = 'copied as an fdcheck file';
  } catch (error) {
    download('input-fdcheck.txt', text);
    $('status').textContent = 'downloaded as an fdcheck file (the clipboard is not available here)';
  }
}

// Reads the link into the page; a broken one leaves an empty editor that
// works.
async function followFragment() {
  if (location.hash === lastFragment) return;
  const {fields, broken} = readFragment();
  if (broken) {
    $('input').value = '';
    await run();
    showError(broken);
    return;
  }
  if (fields.maxKeys && Number(fields.maxKeys) >= 1) $('maxKeys').value = String(Math.floor(Number(fields.maxKeys)));
  const tab = document.querySelector('nav [data-tab="' + (fields.tab || 'overview') + '"]');
  if (tab) selectTab(tab, false);
  $('input').value = fields.input !== undefined ? fields.input : EXAMPLE;
  run();
}

function start() {
  $('input').addEventListener('input', schedule);
  $('maxKeys').addEventListener('change', run);
  $('file').addEventListener('change', (e) => e.target.files[0] && readFile(e.target.files[0]));
  $('openFile').addEventListener('click', () => $('file').click());
  $('dataFile').addEventListener('change', (e) => e.target.files[0] && openData(e.target.files[0]));
  $('openData').addEventListener('click', () => $('dataFile').click());
  $('nullDistinct').addEventListener('change', () => unlessCancelled(discoverData));
  $('useAsExercise').addEventListener('click', () => load($('discovered').dataset.file));
  $('closeData').addEventListener('click', () => {
    $('discovered').hidden = true;
    openedData = null;
  });
  $('clear').addEventListener('click', () => { load(''); $('input').focus(); });
  $('copyStrict').addEventListener('click', () => unlessCancelled(copyStrict));
  $('gradeAnswer').addEventListener('click', () => unlessCancelled(gradeAnswer));
  $('makeExercise').addEventListener('click', () => unlessCancelled(makeExercise));
  $('downloadLatex').addEventListener('click', () => unlessCancelled(() => downloadDocument('latex')));
  $('downloadMarkdown').addEventListener('click', () => unlessCancelled(() => downloadDocument('markdown')));
  $('cancel').addEventListener('click', () => {
    cancelWork();
    $('status').textContent = 'cancelled';
  });
  const menu = $('examples');
  EXAMPLES.forEach(([label], i) => menu.append(el('option', {value: String(i)}, label)));
  menu.addEventListener('change', () => {
    if (menu.value !== '') load(EXAMPLES[Number(menu.value)][1]);
    menu.value = '';
  });
  const area = $('input');
  area.addEventListener('dragover', (e) => { e.preventDefault(); area.classList.add('dragging'); });
  area.addEventListener('dragleave', () => area.classList.remove('dragging'));
  area.addEventListener('drop', (e) => {
    e.preventDefault();
    area.classList.remove('dragging');
    if (e.dataTransfer.files[0]) readFile(e.dataTransfer.files[0]);
  });
  const tabs = [...document.querySelectorAll('nav [role="tab"]')];
  tabs.forEach((tab, i) => {
    tab.addEventListener('click', () => selectTab(tab, false));
    tab.addEventListener('keydown', (e) => {
      const step = {ArrowRight: 1, ArrowLeft: -1}[e.key];
      if (step) {
        e.preventDefault();
        selectTab(tabs[(i + step + tabs.length) % tabs.length], true);
      } else if (e.key === 'Home' || e.key === 'End') {
        e.preventDefault();
        selectTab(tabs[e.key === 'Home' ? 0 : tabs.length - 1], true);
      }
    });
  });
  window.addEventListener('hashchange', followFragment);
  followFragment();
}

start();
