#pragma once
// The PAF-ECF Menu Fiscal: the options the PAF-ECF rules ask of the till, each use written to the
// menu's yearly log (W6169352_<year>.LAC in the data folder), the printer reached only through
// the command layer. The rules live in MenuFiscal; TfrmMenuFiscal shows them.
#include "common/valor.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

struct OpcaoMenuFiscal {
    QString texto;
    int codigo = 0;
};

// The menu log file of this year, and one line appended to it.
QString ArquivoLogMenuFiscal();
void GraveLogMenuFiscal(const QString& texto);

// The list of the authenticated files the menu names: every program of the installation (the
// executables beside this one) with its MD5, one "<MD5>  <name>" line each (what md5sum -c checks
// from the programs' folder), in the station's folder. Written when the menu opens; false, with
// nothing changed, when it could not be.
QString ArquivoMD5Autenticados();
// pastaProgramas: the programs' folder; empty, this program's.
bool GraveArquivoMD5Autenticados(const QString& pastaProgramas = {});

// The identification report of the program and the configuration parameters report, as lines.
QStringList LinhasIdentificacaoPAF(int largura);
QStringList LinhasParametrosConfiguracao(int largura, const QString& perfil);

class MenuFiscal {
public:
    // fontes: the Z totalizer history's sources, for the closing-totalizer control report.
    explicit MenuFiscal(FontesEncerrantesZ fontes);
    const QVector<OpcaoMenuFiscal>& opcoes() const { return opcoes_; }
    static QVector<OpcaoMenuFiscal> MonteOpcoes();
    // The option of the signed pump-maintenance file of a period (the page of dates, F4).
    static constexpr int CodigoManutencaoBombas = 13;
    // The panel under the title: where the list of authenticated files and their MD5 is kept.
    static QString TextoLocalMD5();
    // "B" and the nozzle in two digits, " EI" and " EF" the totalizers in the mask 0000000,000
    // (the last ten digits), " V" and the volume with three decimals.
    static QString MonteLinhaEncerrantes(int32_t bico, Valor inicial, Valor final_, Valor volume);

    // Runs the option of that code: the direct ones at once; the pages' ones (1, 2, 3) through
    // the operations below, which the view calls with the fields typed.
    void ExecuteOpcao(int codigo);

    // LMF by date (tipo 'c' complete, 's' simplified) to the printer or to a file (with the
    // Cotepe 17/04 layout when asked); by reduction; Arq. MF; Arq. MFD by date or COO. Each checks
    // its fields (false after the message) and asks before it runs.
    bool LeituraMemoriaFiscalData(const QString& inicial, const QString& final_, QChar tipo, bool arquivo,
                                  bool cotepe);
    bool LeituraMemoriaFiscalReducao(int inicial, int final_, QChar tipo, bool arquivo);
    bool ArquivoMF(const QString& inicial, const QString& final_);
    bool ArquivoMFDData(const QString& inicial, const QString& final_);
    bool ArquivoMFDCOO(int inicial, int final_);

    // F4 of the Registros do PAF-ECF page: the dates checked (false after the message), then the
    // file of the period made, signed and shown; with the partial stock the picker chooses the
    // items first (closed without a choice: the total stock). False after the message naming what
    // stopped it.
    bool RegistrosDoPAF(const QString& inicial, const QString& final_, bool estoqueParcial);
    // F4 of the pump-maintenance page: the dates checked, then ManutBombas.txt of the period
    // written, signed and shown; false after the message.
    bool ManutencaoBombas(const QString& inicial, const QString& final_);

    uint16_t ultimoResultado() const { return resultado_; }

private:
    void leituraX();
    bool confirme(const QString& titulo, const QString& pergunta);
    bool datasValidas(const QString& inicial, const QString& final_);
    void relate(uint16_t r, const QString& retorno);
    void comunicando(const QString& texto);
    // A report of the open accounts, looked for under the processing window, printed under its
    // name, or the notice that nothing was found.
    void imprimaRelatorioContas(const QString& procurando, const std::function<void(QStringList&)>& relatorio,
                                const QString& nome, const QString& nenhum);

    FontesEncerrantesZ fontes_;
    QVector<OpcaoMenuFiscal> opcoes_;
    uint16_t resultado_ = 0;
};

// The menu's entry (commands menu option 911, the main menu's F8): nothing in pre-sale mode,
// refused while a coupon is open on the sales screen.
void ExibaMenuFiscal(bool cupomAbertoNaTela, const FontesEncerrantesZ& fontes);
