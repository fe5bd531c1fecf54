/*
 * Folivant table-of-contents tree.
 *
 * The page that shows the tree does:
 *   d = new dTree('d');              // 'd' is the global variable the tree lives in
 *   d.config.target = 'FrameMain';   // the frame the entries open in
 *   d.add(id, parentId, caption, url);
 *   document.write(d);
 *
 * Entries whose parent id names no other entry are roots (the project, id 0,
 * parent -1). Folders start closed; the plus and minus boxes open and close
 * them, and the entry whose page was opened last is highlighted. The pictures
 * are looked up next to the page that shows the tree.
 */

function dTree(name) {
    this.name = name;
    this.config = {
        target: '',
        useLines: true
    };
    this.entries = [];
    this.current = -1;
}

dTree.prototype.add = function (id, pid, name, url) {
    this.entries.push({ id: id, pid: pid, name: String(name), url: String(url || ''),
                        children: [], last: false, open: false });
};

dTree.escapeHtml = function (text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
                       .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
};

// An address a browser would run as script: blanks and control characters
// before the colon do not count, and neither does letter case.
dTree.isScriptAddress = function (url) {
    var colon = url.indexOf(':');
    if (colon < 0) {
        return false;
    }
    var scheme = url.substring(0, colon).replace(/[\u0000-\u0020\u007f]/g, '').toLowerCase();
    return /^(javascript|jscript|vbscript|livescript|mocha|data)$/.test(scheme);
};

// An entry without a page of its own: a topic without text has a
// "javascript:void(0);" address, and no script address ever becomes a link.
dTree.hasPage = function (entry) {
    return entry.url !== '' && !dTree.isScriptAddress(entry.url);
};

dTree.prototype.toString = function () {
    var byId = {}, roots = [], i, e, parent, html = [];
    for (i = 0; i < this.entries.length; i++) {
        e = this.entries[i];
        e.index = i;
        e.children = [];
        e.last = false;
        if (!byId.hasOwnProperty('#' + e.id)) {
            byId['#' + e.id] = e;
        }
    }
    for (i = 0; i < this.entries.length; i++) {
        e = this.entries[i];
        parent = byId['#' + e.pid];
        // A parent must come before its child; this also keeps cycles out.
        if (parent && parent.index < e.index) {
            parent.children.push(e);
        } else {
            roots.push(e);
        }
    }
    for (i = 0; i < this.entries.length; i++) {
        e = this.entries[i];
        if (e.children.length) {
            e.children[e.children.length - 1].last = true;
        }
    }
    html.push('<div class="fvtree">');
    for (i = 0; i < roots.length; i++) {
        html.push('<div class="fvtree-row">', this.picture('base.gif', ''), this.link(roots[i]),
                  '</div>');
        this.writeChildren(roots[i], [], true, html);
    }
    html.push('</div>');
    return html.join('');
};

// The rails are the pictures to the left of an entry's expander, one per
// level below the root: a line where an ancestor still has siblings to come.
dTree.prototype.writeEntry = function (entry, rails, html) {
    var i, folder = entry.children.length > 0;
    html.push('<div class="fvtree-row">');
    for (i = 0; i < rails.length; i++) {
        html.push(this.picture(rails[i], ''));
    }
    if (folder) {
        html.push('<a href="#" class="fvtree-expander" onclick="' + this.name + '.toggle(' +
                  entry.index + ');return false;">' +
                  this.picture(this.expanderPicture(entry), this.name + '_x' + entry.index) + '</a>');
        html.push(this.picture(this.iconPicture(entry), this.name + '_i' + entry.index));
    } else {
        html.push(this.picture(this.config.useLines ? (entry.last ? 'joinbottom.gif' : 'join.gif')
                                                    : 'empty.gif', ''));
        html.push(this.picture('page.gif', ''));
    }
    html.push(this.link(entry));
    html.push('</div>');
    if (folder) {
        var rail = this.config.useLines && !entry.last ? 'line.gif' : 'empty.gif';
        this.writeChildren(entry, rails.concat([rail]), false, html);
    }
};

// The root's children are always shown; a folder's only while it is open.
dTree.prototype.writeChildren = function (entry, rails, shown, html) {
    if (!entry.children.length) {
        return;
    }
    html.push('<div class="fvtree-children" id="' + this.name + '_c' + entry.index + '"' +
              (shown || entry.open ? '' : ' style="display:none"') + '>');
    for (var i = 0; i < entry.children.length; i++) {
        this.writeEntry(entry.children[i], rails, html);
    }
    html.push('</div>');
};

dTree.prototype.link = function (entry) {
    var attributes = ' id="' + this.name + '_a' + entry.index + '" class="fvtree-link' +
                     (entry.index === this.current ? ' fvtree-current' : '') + '"' +
                     ' title="' + dTree.escapeHtml(entry.name) + '"';
    if (dTree.hasPage(entry)) {
        attributes += ' href="' + dTree.escapeHtml(entry.url) + '"';
        if (this.config.target) {
            attributes += ' target="' + dTree.escapeHtml(this.config.target) + '"';
        }
        attributes += ' onclick="' + this.name + '.pick(' + entry.index + ');"';
    } else {
        attributes += ' href="#" onclick="' + this.name + '.toggle(' + entry.index +
                      ');return false;"';
    }
    return '<a' + attributes + '>' + dTree.escapeHtml(entry.name) + '</a>';
};

dTree.prototype.picture = function (file, id) {
    return '<img src="' + file + '" alt=""' + (id ? ' id="' + id + '"' : '') + ' />';
};

dTree.prototype.expanderPicture = function (entry) {
    var sign = entry.open ? 'minus' : 'plus';
    if (!this.config.useLines) {
        return 'nolines_' + sign + '.gif';
    }
    return sign + (entry.last ? 'bottom' : '') + '.gif';
};

dTree.prototype.iconPicture = function (entry) {
    return entry.open ? 'folderopen.gif' : 'folder.gif';
};

dTree.prototype.element = function (kind, index) {
    return document.getElementById(this.name + '_' + kind + index);
};

// Opens a closed folder and closes an open one.
dTree.prototype.toggle = function (index) {
    var entry = this.entries[index], box = this.element('c', index),
        expander = this.element('x', index);
    // Roots have no expander: their children always show.
    if (!entry || !box || !expander) {
        return;
    }
    entry.open = !entry.open;
    box.style.display = entry.open ? '' : 'none';
    expander.src = this.expanderPicture(entry);
    this.element('i', index).src = this.iconPicture(entry);
};

// Highlights the entry whose page is being opened; a closed folder opens.
dTree.prototype.pick = function (index) {
    var entry = this.entries[index], previous = this.element('a', this.current);
    if (!entry) {
        return;
    }
    if (previous) {
        previous.className = 'fvtree-link';
    }
    this.current = index;
    this.element('a', index).className = 'fvtree-link fvtree-current';
    if (entry.children.length && !entry.open) {
        this.toggle(index);
    }
};
