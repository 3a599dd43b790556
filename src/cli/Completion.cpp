// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Completion.h"

#include <algorithm>

#include "cli/Cli.h"

namespace quillex::cli {
namespace {

// "-a --append" for each option; with a value only the names, the shell adds the value.
std::string optionWords(const std::vector<Option>& options) {
    // A space follows each name, so one trailing space is left over and dropped at the end. The
    // emptiness check there matters: pop_back on an empty string is undefined, and a method
    // without options gets an empty list.
    std::string words;
    for (const Option& o : options) {
        if (o.shortName) words += std::string("-") + o.shortName + " ";
        words += std::string("--") + o.name + " ";
    }
    if (!words.empty()) words.pop_back();
    return words;
}

// The names of the options whose value is of the given kind.
std::string valueOptionNames(const std::vector<Option>& options, bool fileValue) {
    std::string names;
    for (const Option& o : options) {
        // A plain flag has no value name and so lands in neither list; the bash script then treats
        // the word after it as an ordinary argument, not as its value.
        if (!o.valueName || o.fileValue != fileValue) continue;
        if (o.shortName) names += std::string("-") + o.shortName + " ";
        names += std::string("--") + o.name + " ";
    }
    if (!names.empty()) names.pop_back();
    return names;
}

// The values of an option that takes one of a fixed list, written "classic|standard" as its
// value name, or the names it suggests; empty for any other free value.
std::vector<std::string> choicesOf(const Option& o) {
    std::vector<std::string> choices;
    if (!o.valueName) return choices;
    // Suggestions win over the value name, which then stays a mere label. The array must end in a
    // null pointer, the only thing that stops this loop.
    if (o.suggestions) {
        for (const char* const* value = o.suggestions; *value; ++value)
            choices.emplace_back(*value);
        return choices;
    }
    const std::string name = o.valueName;
    // Without a bar the value name is a placeholder such as PATH, not something to offer.
    if (name.find('|') == std::string::npos) return choices;
    std::size_t start = 0;
    // For "classic|standard" the bar is at 7: the loop pushes the 7 characters from 0, start
    // becomes 8, and no further bar is found. The last choice has no bar after it, so "standard"
    // is pushed after the loop.
    for (std::size_t bar; (bar = name.find('|', start)) != std::string::npos; start = bar + 1)
        choices.push_back(name.substr(start, bar - start));
    choices.push_back(name.substr(start));
    return choices;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// One bash case per option with a fixed list, of every method and the tool itself.
std::string bashChoiceCases(const std::vector<Option>& toolOptions) {
    // Long names that already have a case. The shell takes the first pattern that matches, so a
    // second case for the same name would never run; an option shared by several methods therefore
    // needs the same choices in each of them. The tool's options are added first and take
    // precedence.
    std::vector<std::string> done;
    std::string cases;
    const auto add = [&](const Option& o) {
        const std::vector<std::string> choices = choicesOf(o);
        if (choices.empty() || std::find(done.begin(), done.end(), o.name) != done.end()) return;
        done.emplace_back(o.name);
        std::string names = std::string("--") + o.name;
        if (o.shortName) names += std::string("|-") + o.shortName;
        // An option with short name q gives the pattern "--quoting|-q". The return ends the
        // completion there, before the script looks at the method.
        cases += "        " + names + ") COMPREPLY=($(compgen -W \"" + joined(choices) +
                 "\" -- \"$cur\")); return ;;\n";
    };
    for (const Option& o : toolOptions) add(o);
    for (const Subcommand& sub : subcommands())
        for (const Option& o : allOptions(sub)) add(o);
    return cases;
}

// Fills a fixed bash function with the method names and, for each method, three word lists: its
// options, those taking a file and those taking another value. The order inside the script
// matters: options with a fixed list are also in "values", for which the script returns without
// offers, so their cases must come before that test. The lists are searched with a space on both
// sides, so that only whole names match.
std::string bashScript(const std::vector<Option>& toolOptions) {
    std::string methods;
    std::string cases;
    for (const Subcommand& sub : subcommands()) {
        methods += std::string(methods.empty() ? "" : " ") + sub.name;
        const std::vector<Option> options = allOptions(sub);
        cases += std::string("        ") + sub.name + ") options=\"" + optionWords(options) +
                 "\" files=\"" + valueOptionNames(options, true) + "\" values=\"" +
                 valueOptionNames(options, false) + "\" ;;\n";
    }
    return "# bash completion for quillex-cli; made by \"quillex-cli --completion=bash\".\n"
           "_quillex_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    COMPREPLY=()\n"
           "    if ((COMP_CWORD == 1)); then\n"
           "        COMPREPLY=($(compgen -W \"" +
           methods + " " + optionWords(toolOptions) +
           "\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    # \"--spec=FILE\" reaches us as \"--spec\", \"=\", \"FILE\".\n"
           "    if [[ $cur == = ]]; then prev=${COMP_WORDS[COMP_CWORD-1]}; cur=;\n"
           "    elif [[ $prev == = ]]; then prev=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
           "    case $prev in\n" +
           bashChoiceCases(toolOptions) +
           "    esac\n"
           "    local options files values\n"
           "    case ${COMP_WORDS[1]} in\n" +
           cases +
           "        *) return ;;\n"
           "    esac\n"
           "    if [[ \" $values \" == *\" $prev \"* ]]; then return; fi\n"
           "    if [[ $cur == -* && \" $files \" != *\" $prev \"* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    # One name a line, so that a name with spaces stays one; readline quotes it.\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    local IFS=$'\\n'\n"
           "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "}\n"
           "complete -F _quillex_cli quillex-cli\n";
}

// Text inside an _arguments description: no brackets, no single quotes.
std::string zshHelp(const char* help) {
    // Colons and brackets delimit the parts of a zsh specification, so each gets a backslash, as
    // does the backslash itself: "a:b" becomes "a\:b". The text lands inside single quotes, where
    // no escape works, so a quote closes the string, adds an escaped quote and opens it again.
    std::string text;
    for (const char* p = help; *p; ++p) {
        if (*p == '[' || *p == ']' || *p == ':' || *p == '\\') text.push_back('\\');
        if (*p == '\'') {
            text += "'\\''";
            continue;
        }
        text.push_back(*p);
    }
    return text;
}

// Builds one _arguments specification. The workfile option, short name w, value name PATH, a file
// value, gives '(-w --workfile)'{-w+,--workfile=}'[help]:PATH:_files'. The braces stay outside the
// quotes so that the shell expands them into two specifications, one per spelling; the names in
// parentheses keep either from being offered once the other is given.
std::string zshSpec(const Option& o) {
    std::string help = "[";
    help.append(zshHelp(o.help)).append("]");
    const std::vector<std::string> choices = choicesOf(o);
    // What completes the value: file names, nothing for a free value, or the fixed words, as in
    // ":(classic standard)". The file case is tested first, so a file option never gets a word
    // list.
    const std::string action = o.fileValue       ? ":_files"
                               : choices.empty() ? ": "
                                                 : ":(" + joined(choices) + ")";
    const std::string value = o.valueName ? std::string(":") + o.valueName + action : "";
    // The "=" lets the value follow in the same word or the next one, and the "+" below does the
    // same for the short name. A flag gets neither.
    const std::string longName = std::string("--") + o.name + (o.valueName ? "=" : "");
    if (!o.shortName) return "'" + longName + help + value + "'";
    const std::string shortName = std::string("-") + o.shortName + (o.valueName ? "+" : "");
    return std::string("'(-") + o.shortName + " --" + o.name + ")'{" + shortName + "," + longName +
           "}'" + help + value + "'";
}

// Writes one _arguments call per method, plus one for the tool's own options, used while the
// second word is being typed and begins with a dash. For a method the script first shifts the
// words and lowers CURRENT, so that _arguments sees the method in the place of the command. The
// "#compdef" line must stay first, since zsh's completion setup looks for it there.
std::string zshScript(const std::vector<Option>& toolOptions) {
    std::string methods;
    std::string cases;
    for (const Subcommand& sub : subcommands()) {
        methods += std::string("        '") + sub.name + ":" + zshHelp(sub.summary) + "'\n";
        cases += std::string("        ") + sub.name + ")\n            _arguments -s -S";
        // Each specification brings the backslash and line break before it, so the last one leaves
        // no dangling continuation.
        for (const Option& o : allOptions(sub)) cases += " \\\n                " + zshSpec(o);
        cases += " \\\n                '*:file:_files' ;;\n";
    }
    std::string tool;
    for (const Option& o : toolOptions) tool += " \\\n            " + zshSpec(o);
    return "#compdef quillex-cli\n"
           "# zsh completion for quillex-cli; made by \"quillex-cli --completion=zsh\".\n"
           "_quillex-cli() {\n"
           "    local -a methods\n"
           "    methods=(\n" +
           methods +
           "    )\n"
           "    if ((CURRENT == 2)); then\n"
           "        if [[ $PREFIX == -* ]]; then\n"
           "            _arguments" +
           tool +
           "\n"
           "        else\n"
           "            _describe -t methods method methods\n"
           "        fi\n"
           "        return\n"
           "    fi\n"
           "    local method=$words[2]\n"
           "    shift words\n"
           "    ((CURRENT--))\n"
           "    case $method in\n" +
           cases +
           "    esac\n"
           "}\n"
           "_quillex-cli \"$@\"\n";
}

}  // namespace

std::string completionScript(const std::string& shell, const std::vector<Option>& toolOptions) {
    if (shell == "bash") return bashScript(toolOptions);
    if (shell == "zsh") return zshScript(toolOptions);
    return {};
}

}  // namespace quillex::cli
