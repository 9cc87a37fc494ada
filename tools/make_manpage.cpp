// Writes the manual page from the --help text (src/app/help.txt) and a page template whose
// other sections are written by hand. The template's comment lines
//   .\" help: name | synopsis | options
// are replaced by what the help text says, so the page and --help cannot tell two stories.
//
// The help text's shape: "Usage: nback ..." first, a one-line summary second, then
// "Options:" with one entry per option ("  --name VALUE    what it does", its continuation
// lines indented further) and, after a blank line, paragraphs of notes.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readLines(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// One word of running text. An option's dashes are minus signs (\-), so the page shows and
// pastes them as typed; the hyphen of a word like "N-back" stays a hyphen.
std::string roffWord(const std::string& word) {
    const size_t lead = word.find_first_not_of("'\"(");
    const bool optionLike = (lead != std::string::npos && word[lead] == '-') ||
                            word.find("=-") != std::string::npos;
    std::string out;
    for (char c : word) {
        if (c == '\\') out += "\\e";
        else if (c == '-' && optionLike) out += "\\-";
        else out += c;
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Running text as one roff line; a leading '.' or '\'' would start a request.
std::string roffText(const std::string& text) {
    std::string out;
    for (const std::string& w : words(text)) out += (out.empty() ? "" : " ") + roffWord(w);
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// "-h, --help" or "--data-dir DIR": options bold, their values italic.
std::string roffTerm(const std::string& term) {
    std::string out;
    for (std::string w : words(term)) {
        std::string comma;
        if (!w.empty() && w.back() == ',') {
            comma = ",";
            w.pop_back();
        }
        const char* font = w[0] == '-' ? "\\fB" : "\\fI";
        out += (out.empty() ? "" : " ") + std::string(font) + roffWord(w) + "\\fR" + comma;
    }
    return out;
}

struct Help {
    std::string name, synopsis;
    std::vector<std::pair<std::string, std::string>> options;  // term, text
    std::vector<std::string> notes;                             // paragraphs
};

Help parseHelp(const std::vector<std::string>& lines) {
    if (lines.size() < 4 || !startsWith(lines[0], "Usage: "))
        throw std::runtime_error("the help text does not begin with \"Usage: \"");
    Help help;
    help.synopsis = lines[0].substr(7);
    help.name = lines[1];
    if (!help.name.empty() && help.name.back() == '.') help.name.pop_back();
    size_t i = 2;
    while (i < lines.size() && lines[i] != "Options:") {
        if (!lines[i].empty()) throw std::runtime_error("unexpected line before Options: " + lines[i]);
        ++i;
    }
    if (i == lines.size()) throw std::runtime_error("the help text has no \"Options:\"");
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string& line = lines[i];
        const size_t text = line.find_first_not_of(' ');
        if (text == 2 && line[2] == '-') {
            const size_t gap = line.find("  ", 2);
            if (gap == std::string::npos) throw std::runtime_error("option without a text: " + line);
            help.options.emplace_back(line.substr(2, gap - 2),
                                      line.substr(line.find_first_not_of(' ', gap)));
        } else if (text != std::string::npos && text > 2 && !help.options.empty()) {
            help.options.back().second += " " + line.substr(text);
        } else {
            throw std::runtime_error("neither an option nor its continuation: " + line);
        }
    }
    std::string paragraph;
    for (; i <= lines.size(); ++i) {
        if (i == lines.size() || lines[i].empty()) {
            if (!paragraph.empty()) help.notes.push_back(paragraph);
            paragraph.clear();
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + lines[i];
        }
    }
    return help;
}

std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_manpage HELP_TEXT TEMPLATE OUTPUT\n";
        return 2;
    }
    try {
        const Help help = parseHelp(readLines(argv[1]));
        std::ostringstream page;
        for (const std::string& line : readLines(argv[2])) {
            if (line == ".\\\" help: name") {
                const std::vector<std::string> usage = words(help.synopsis);
                page << usage.at(0) << " \\- " << roffText(lowerFirst(help.name)) << "\n";
            } else if (line == ".\\\" help: synopsis") {
                const std::vector<std::string> usage = words(help.synopsis);
                page << ".B " << roffWord(usage.at(0)) << "\n";
                std::string rest;
                for (size_t w = 1; w < usage.size(); ++w) rest += (w > 1 ? " " : "") + usage[w];
                if (!rest.empty()) page << roffText(rest) << "\n";
            } else if (line == ".\\\" help: options") {
                for (const auto& [term, text] : help.options)
                    page << ".TP\n" << roffTerm(term) << "\n" << roffText(text) << "\n";
                for (const std::string& note : help.notes) page << ".PP\n" << roffText(note) << "\n";
            } else if (startsWith(line, ".\\\" help:")) {
                throw std::runtime_error("unknown place in the template: " + line);
            } else {
                page << line << "\n";
            }
        }
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << page.str();
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "make_manpage: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
