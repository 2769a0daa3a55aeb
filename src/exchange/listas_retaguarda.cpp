#include "exchange/listas_retaguarda.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/estado.h"

namespace {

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
    const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(QStringLiteral("WC6169004LI.PEMU"));
    return LeiaArquivoOpcoes(a, caminho(frmMain().PastaDados, a.nomeCopia())).linhas;
}

QStringList& DadosGLP() {
    static QStringList lista;
    return lista;
}

bool GraveListaRetaguarda(const QString& arquivo, const QStringList& linhas, bool segundaLista) {
    return GraveArquivoOpcoes(segundaLista ? QStringLiteral("WC6169004GLP.PEMU") : QStringLiteral("WC6169004LI.PEMU"),
                              arquivo, linhas);
}
