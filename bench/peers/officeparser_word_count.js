// Counts the whitespace-separated words of the text officeparser extracts
// from each file, one file after another in one process, for bench/peers.sh.
// Usage: node officeparser_word_count.js NODE_MODULES_FOLDER FILE...
'use strict';

const path = require('path');

async function main() {
    const [modules, ...files] = process.argv.slice(2);
    if (!modules || files.length === 0) {
        console.error('usage: node officeparser_word_count.js NODE_MODULES_FOLDER FILE...');
        process.exit(2);
    }
    const { OfficeParser } = require(path.resolve(modules, 'officeparser'));
    const config = { ignoreNotes: true, extractAttachments: false, ocr: false, outputErrorToConsole: false };
    let unreadable = 0;
    let words = 0;
    for (const file of files) {
        try {
            const ast = await OfficeParser.parseOffice(file, config);
            const tokens = ast.toText().match(/\S+/g);
            words += tokens ? tokens.length : 0;
        } catch (error) {
            unreadable += 1;
            console.error(`${file}: ${error.message || error}`);
        }
    }
    console.log(`files ${files.length} unreadable ${unreadable} words ${words}`);
}

main();
