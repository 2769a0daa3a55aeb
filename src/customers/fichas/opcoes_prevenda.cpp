#include "customers/fichas/opcoes_prevenda.h"

#include "cash/movimentos/receitas_vales.h"
#include "common/arquivos_opcoes.h"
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
    // A new copy in the share folder becomes the working copy first.
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesPreVenda));
    if (leitura.estado == EstadoOpcoes::Ausente) return false;
    const QStringList linhas = leitura.linhas;
    if (!leitura.lido() || linhas.size() < 3) {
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
    if (frmMain().ModoFood) {
        o.RepiqueAtivo = valor(QStringLiteral("REPIQUE.ATIVAR=")) == u"T";
        o.RepiqueReceita = TextoToInteiro(valor(QStringLiteral("REPIQUE.CODIGO RECEITA=")));
        // A code the back office no longer sends would record tips under no revenue type.
        RegTipoReceita tipo;
        if (!ReturnReceita_ByCodigoPemu(o.RepiqueReceita, tipo)) {
            o.RepiqueAtivo = false;
            o.RepiqueReceita = 0;
        }
    }
    frmMain().PreVendaAtiva = o.Habilitada ? 1 : 0;
    return true;
}

bool FichasDisponiveis() { return opcoesPreVenda().Habilitada && frmMain().BDServerConectado; }

bool GraveOpcoesPreVenda(const QStringList& linhas) {
    namespace K = ConstantesVerificacao;
    return SalveListaComControle(linhas, caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoOpcoesPreVenda)),
                                 K::ListaOpcoesP1, K::ListaOpcoesP2);
}
