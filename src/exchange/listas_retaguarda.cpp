#include "exchange/listas_retaguarda.h"

#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

#include <QFile>

namespace {

struct Par {
    int p1, p2;
};
constexpr Par ParLista{ConstantesVerificacao::ListaListasP1, ConstantesVerificacao::ListaListasP2};
constexpr Par ParSegundaLista{ConstantesVerificacao::ListaSegundaP1, ConstantesVerificacao::ListaSegundaP2};

// The file's lines, checked and restored; false when it is missing or fails either step.
bool leiaProtegida(const QString& arquivo, Par par, QStringList& lista) {
    lista.clear();
    QStringList embaralhadas;
    if (!QFile::exists(arquivo) || !CarregueListaComControle(arquivo, embaralhadas, par.p1, par.p2)) return false;
    if (DescriptografeLinhas(embaralhadas, lista)) return true;
    lista.clear();
    return false;
}

void carregue(const QString& pastaShare, const QString& nome, QStringList& lista) {
    lista.clear();
    // Only a copy that passes its check replaces the working one, which every till shares.
    if (const ArquivoOpcoes* a = ArquivoOpcoesPorNome(nome)) lista = CarregueArquivoOpcoes(*a, pastaShare, frmMain().PastaDados).linhas;
}

}  // namespace

void CarregueDadosGLP(const QString& pastaShare, QStringList& lista) {
    carregue(pastaShare, QStringLiteral("WC6169004GLP.PEMU"), lista);
}

void CarregueTabelaWC6169004LI(const QString& pastaShare, QStringList& lista) {
    carregue(pastaShare, QStringLiteral("WC6169004LI.PEMU"), lista);
}

QStringList LocaisImpressaoProdutos() {
    QStringList lista;
    leiaProtegida(encontreArquivo(frmMain().PastaDados, QStringLiteral("WC6169004LI.PEMU")), ParLista, lista);
    return lista;
}

QStringList& DadosGLP() {
    static QStringList lista;
    return lista;
}

bool GraveListaRetaguarda(const QString& arquivo, const QStringList& linhas, bool segundaLista) {
    return GraveArquivoOpcoes(segundaLista ? QStringLiteral("WC6169004GLP.PEMU") : QStringLiteral("WC6169004LI.PEMU"),
                              arquivo, linhas);
}
