#pragma once
// The settings of CONFIG.INI that the till reads at start and that the settings form edits: one
// table of items (page, section, key, caption, kind, default), read by the loader and the form
// alike. Values come through the settings-file rules (trimmed, cut before ";"); passwords, folders
// and user names keep their case.
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class EstadoMain;

enum class TipoConfiguracao {
    Chave,             // "S" or "N"
    Inteiro,           // between minimo and maximo
    Texto,             // at most maximo characters
    Senha,             // kept as typed; never shown
    SenhaEmbaralhada,  // kept scrambled in the file (digits only); never shown
};

// How the till reads an S/N setting: the form ticks its box the same way.
enum class LeituraSN {
    SomenteS,   // on only for "S"
    IniciaComS, // on for any value that starts with "S"
    ExcetoN,    // on for any value but "N"
};

struct ItemConfiguracao {
    const char* pagina;
    const char* secao;
    const char* chave;
    const char* legenda;
    TipoConfiguracao tipo;
    const char* padrao;  // the value while the file has none
    int minimo = 0;
    int maximo = 0;
    LeituraSN leitura = LeituraSN::SomenteS;
};

// Every item, in the form's order.
const std::vector<ItemConfiguracao>& ItensConfiguracao();
int IndiceConfiguracao(const char* secao, const char* chave);
// An S/N item as the till takes it from the value read (empty: the item's default).
bool ChaveLigada(const ItemConfiguracao& item, const QString& valor);

// The settings record and the terminal's identity from the list of CONFIG.INI: the terminal
// number (numeroParametro when the command line gave one, 999 in the server modes), the fiscal
// printer's port (none in the modes without a fiscal printer) and the switches of the record.
void CarregueConfiguracoes(const QStringList& config, int numeroParametro, EstadoMain& e);

// What is wrong with CONFIG.INI as the till found it (lido: its list as loaded), in words for the
// operator; empty when it is sound or missing. A file of other contents, or one cut short without
// the terminal number (which the command line does not give either), stops the start: on the
// defaults two tills would run as terminal 1. The file is never changed here.
struct ProblemaConfig {
    QString texto;
    bool impedeInicio = false;
};
ProblemaConfig VerifiqueArquivoConfig(const QString& arquivo, const QStringList& lido, bool terminalDefinido);

// The values of the settings form: read from CONFIG.INI, changed by the operator, checked, and
// written back into the file's list. The form shows what the till runs with: an S/N item as "S"
// or "N" by the till's reading of it, any other as the file spells it. Only what the operator
// changed is written; a value left as it was is taken as it stands, even one the form would
// refuse if typed. Passwords are never shown: an empty one keeps the stored one.
class EdicaoConfiguracoes {
public:
    void carregue(const QStringList& config);
    // The value the form shows (empty for passwords).
    QString valor(int item) const { return valores_[size_t(item)]; }
    // Takes a value typed for the item; false, with the message, when the item refuses it. The
    // value shown, given back, changes nothing.
    bool altere(int item, const QString& valor, QString& erro);
    bool alterado(int item) const { return alterados_[size_t(item)]; }
    bool algumAlterado() const;
    // Writes every changed item into the list, each in the file's form.
    void apliqueEm(QStringList& config) const;

private:
    std::vector<QString> valores_;
    std::vector<bool> alterados_;
    std::map<size_t, QString> senhas_;  // typed passwords, kept apart from what the form shows
};

// Saves the changes: CONFIG.INI is read again under its network lock (another station may have
// changed other keys since), the changed keys are written and the file saved, and the change goes
// into the settings history. False, with the operator told, when the file could not be read or
// saved; nothing changed then.
bool GraveConfiguracoes(const EdicaoConfiguracoes& edicao);
