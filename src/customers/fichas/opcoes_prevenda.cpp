#include "customers/fichas/opcoes_prevenda.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "common/valores.h"

#include <QFile>

namespace {
const char* const ArquivoOpcoesPreVenda = "WC6169041.PEMU";
}

OpcoesPreVenda& opcoesPreVenda() {
    static OpcoesPreVenda o;
    return o;
}

bool CarregueOpcoesPreVenda() {
    OpcoesPreVenda& o = opcoesPreVenda();
    o = OpcoesPreVenda();
    const QString arquivo = encontreArquivo(frmMain().PastaDados, QString::fromLatin1(ArquivoOpcoesPreVenda));
    if (!QFile::exists(arquivo)) return false;
    QStringList linhas;
    namespace K = ConstantesVerificacao;
    if (!CarregueListaComControle(arquivo, linhas, K::ListaOpcoesP1, K::ListaOpcoesP2) || linhas.size() < 3) {
        frmMain().SystemLog(QString::fromLatin1(ArquivoOpcoesPreVenda) + QStringLiteral(": arquivo de opções inválido"));
        return false;
    }
    o.Linhas = linhas;
    o.Habilitada = linhas[0].startsWith(u'T');
    o.CancelamentoItemRestrito = linhas[1].startsWith(u'T');
    o.CancelamentoRestrito = linhas[2].startsWith(u'T');
    const auto valor = [&](const QString& chave) {
        for (const QString& l : linhas)
            if (l.startsWith(chave)) return l.mid(chave.size()).trimmed();
        return QString();
    };
    o.CatracaAtiva = valor(QStringLiteral("CATRACA.ATIVAR INTEGRACAO=")) == u"T";
    o.CatracaModelo = TextoToInteiro(valor(QStringLiteral("CATRACA.MODELO=")));
    o.CatracaPasta = valor(QStringLiteral("CATRACA.CAMINHO INTEGRACAO="));
    if (!o.CatracaPasta.isEmpty()) o.CatracaPasta = comBarra(o.CatracaPasta);
    o.CatracaPrefixoComanda = valor(QStringLiteral("CATRACA.PREFIXO COMANDA="));
    frmMain().PreVendaAtiva = o.Habilitada ? 1 : 0;
    return true;
}

bool FichasDisponiveis() { return opcoesPreVenda().Habilitada && frmMain().BDServerConectado; }

bool GraveOpcoesPreVenda(const QStringList& linhas) {
    namespace K = ConstantesVerificacao;
    return SalveListaComControle(linhas, caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoOpcoesPreVenda)),
                                 K::ListaOpcoesP1, K::ListaOpcoesP2);
}
