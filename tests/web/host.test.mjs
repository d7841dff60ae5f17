// A host's own page, made as a new host author makes it: a project of its own whose CMakeLists.txt
// is the README's recipe, with pctext added by add_subdirectory, built by the README's commands,
// then opened in a real browser (tests/web/harness.mjs).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { start, open, idle, screenText, repo, web } from './harness.mjs';

start();

// The README's section on a host's page: its CMake block, and the commands that build it.
function recipe() {
  const readme = fs.readFileSync(path.join(repo, 'README.md'), 'utf8');
  const section = readme.slice(readme.indexOf('### A page of your own host'));
  const cmake = /```cmake\n([\s\S]*?)```/.exec(section)[1];
  const commands = /Build it with[\s\S]*?\n\n((?: {4}.*\n)+)/.exec(section)[1]
    .split('\n').filter((l) => l.trim()).map((l) => l.trim().replace(/\s+#.*$/, ''));
  return { cmake, commands };
}

describe('a host\'s own page', () => {
  test('builds from the README alone, and runs its own C++20 code and exceptions', { timeout: 600000 },
       async () => {
    const { cmake, commands } = recipe();
    assert.match(cmake, /add_subdirectory\(pctext\)/);
    // The project: the recipe as its CMakeLists.txt, pctext's tree beside it, and its main.cpp.
    const project = path.join(web, 'readme-host');
    fs.mkdirSync(project, { recursive: true });
    const write = (name, text) => {
      const file = path.join(project, name);
      if (!fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text) fs.writeFileSync(file, text);
    };
    write('CMakeLists.txt', cmake);
    write('main.cpp', fs.readFileSync(path.join(repo, 'tests/web/readme-host/main.cpp'), 'utf8'));
    if (!fs.existsSync(path.join(project, 'pctext'))) fs.symlinkSync(repo, path.join(project, 'pctext'));
    const env = { ...process.env };
    delete env.NODE_PATH; // what a host author's shell has
    for (const command of commands) execSync(command, { cwd: project, env, stdio: 'pipe' });

    // Its pages alone (and the glyphs they fetch): none of pctext's demo or test pages.
    const site = path.join(project, 'build-web/site');
    assert.deepEqual(fs.readdirSync(site).sort(),
                     ['index.html', 'index.js', 'index.wasm', 'pctext-unifont']);
    assert.ok(fs.existsSync(path.join(site, 'pctext-unifont/0065.hex')));
    const { page, problems, lines } = await open('/readme-host/build-web/site/index.html');
    assert.equal(await page.title(), 'My host');
    assert.equal(await page.locator('a[href]').count(), 0); // no link to a README it lacks
    const rows = (await screenText(page)).split('\n');
    assert.equal(rows[0].trimEnd(), 'caught by the host');
    assert.equal(rows[1].trimEnd(), 'compared');
    await page.keyboard.press('k');
    await idle(page);
    assert.deepEqual(lines.filter((l) => l.startsWith('key ')), ['key 107']);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
