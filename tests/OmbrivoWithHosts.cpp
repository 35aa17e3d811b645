// The program with its hosts taken from the command line, for the tests, the
// benchmarks and the screenshots, which point it at servers of their own. Each
// host left out keeps the build's value. Never installed: the program users
// run has no command line.
#include <glibmm/optioncontext.h>
#include <glibmm/optionentry.h>
#include <glibmm/optiongroup.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Settings.h"

namespace {

void AddHost(Glib::OptionGroup& group, const char* name, const char* what, Glib::ustring& value) {
  Glib::OptionEntry entry;
  entry.set_long_name(name);
  entry.set_description(what);
  entry.set_arg_description("HOST");
  group.add_entry(entry, value);
}

void Take(const Glib::ustring& value, const char* option, std::string& host) {
  if (value.empty()) return;
  if (value.find(';') != Glib::ustring::npos) throw std::invalid_argument(std::string("--") + option + ": one host");
  host = value;
}

// One host for all six proxies, or six separated by ';' in the order of the proxy table.
void TakeProxies(const Glib::ustring& value, app::Settings& settings) {
  if (value.empty()) return;
  std::vector<std::string> hosts;
  std::istringstream list(value);
  for (std::string host; std::getline(list, host, ';');) hosts.push_back(host);
  if (value.raw().back() == ';') hosts.push_back("");
  if (hosts.size() == 1) hosts.assign(settings.proxy_hosts.size(), hosts[0]);
  if (hosts.size() != settings.proxy_hosts.size())
    throw std::invalid_argument("--proxies: one host, or six separated by ';'");
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (hosts[i].empty()) throw std::invalid_argument("--proxies: an empty host");
    settings.proxy_hosts[i] = hosts[i];
  }
}

}  // namespace

int main(int argc, char** argv) {
  app::Settings settings = app::Settings::FromBuild();
  Glib::ustring home, proxies, yahoo, google, tr_search;
  Glib::OptionGroup group("hosts", "Hosts", "The hosts the program reaches");
  AddHost(group, "home", "The product's site, HOST[:PORT]", home);
  AddHost(group, "proxies", "All six proxies, or H1;H2;H3;H4;H5;H6", proxies);
  AddHost(group, "yahoo", "The top search pane", yahoo);
  AddHost(group, "google", "The middle search pane", google);
  AddHost(group, "tr-search", "The bottom search pane", tr_search);
  Glib::OptionContext options;
  options.set_main_group(group);
  try {
    options.parse(argc, argv);
    if (argc > 1) throw std::invalid_argument(std::string("unexpected argument: ") + argv[1]);
    Take(home, "home", settings.home_host);
    TakeProxies(proxies, settings);
    Take(yahoo, "yahoo", settings.yahoo_host);
    Take(google, "google", settings.google_host);
    Take(tr_search, "tr-search", settings.tr_search_host);
  } catch (const Glib::Error& error) {
    std::cerr << argv[0] << ": " << error.what() << "\n";
    return 2;
  } catch (const std::invalid_argument& error) {
    std::cerr << argv[0] << ": " << error.what() << "\n";
    return 2;
  }
  return app::Run(settings);
}
