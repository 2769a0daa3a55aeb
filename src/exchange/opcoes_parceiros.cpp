#include "exchange/opcoes_parceiros.h"

#include "common/arquivos_opcoes.h"
#include "common/estado.h"
#include "common/texto.h"
#include "partners/wallet/config_carteira.h"
#include "pumps/comandos_automacao.h"
#include "pumps/opcoes_automacao.h"
#include "registry/formas/formas_pagamento.h"

OpcoesSemParar& opcoesSemParar() {
    static OpcoesSemParar o;
    return o;
}
OpcoesCarteira& opcoesCarteira() {
    static OpcoesCarteira o;
    return o;
}
OpcoesTransposicao& opcoesTransposicao() {
    static OpcoesTransposicao o;
    return o;
}

namespace {

// The lines of a file that passed with at least one line; empty otherwise.
QStringList linhasValidas(const char* nome) {
    const LeituraOpcoes l = CarregueArquivoOpcoes(QString::fromLatin1(nome));
    return l.lido() ? l.linhas : QStringList();
}

struct ChavesParceiros {
    const QStringList& linhas;
    QString operator()(const char* chave) const { return ValorOpcao(linhas, QString::fromLatin1(chave)); }
};

}  // namespace

bool CarregueOpcoesSemParar() {
    OpcoesSemParar& o = opcoesSemParar();
    o = OpcoesSemParar();
    const QStringList linhas = linhasValidas("WC6169078.PEMU");
    // The automation module learns the same values, a file that fails leaving the programme off.
    AplicaOpcoesSemParar(linhas, configComandosAutomacao());
    if (linhas.isEmpty()) return false;
    const ChavesParceiros v{linhas};
    o.Ativo = OpcaoIgualT(v("OP78_SemParar_Ativo="));
    o.CodigoEstabelecimento = v("OP78_SemParar_CodEstabelecimento=").left(30);
    o.EnderecoWebService = v("OP78_SemParar_EnderecoWebService=").left(200);
    o.CodigoFormaPagamento = int(OpcaoInteiro(v("OP78_SemParar_CODFormaDePagamento=")));
    o.Bicos = v("OP78_SemParar_Bicos=").left(200);
    RegFormaPagamento forma;
    if (o.Ativo && o.CodigoFormaPagamento > 0 && ReturnFormaPagamento_ByCodigoPemu(o.CodigoFormaPagamento, forma))
        o.IndiceFormaPagamento = forma.leia<"INDEXFIELD">();
    return true;
}

bool CarregueOpcoesWC6169101() {
    OpcoesCarteira& o = opcoesCarteira();
    o = OpcoesCarteira();
    const LeituraOpcoes l = CarregueArquivoOpcoes(QStringLiteral("WC6169101.PEMU"));
    if (!l.lido()) return false;
    for (const QString& linha : l.linhas) {
        const QString t = TireEspacos(linha);
        if (t.startsWith(QLatin1String("CONTRATO_"), Qt::CaseInsensitive)) o.Contrato << t;
        else if (t.startsWith(QLatin1String("LOJA_"), Qt::CaseInsensitive)) o.Loja << t;
    }
    o.AccessToken = ValorOpcao(l.linhas, QStringLiteral("ACCESS_TOKEN="));
    o.Terminal = ValorOpcao(l.linhas, QStringLiteral("TERMINAL="));
    o.CodigoFormaPagamento = int(OpcaoInteiro(ValorOpcao(l.linhas, QStringLiteral("COD_FORMA_PAGAMENTO="))));
    o.Ativa = o.CodigoFormaPagamento != 0;
    // The wallet client works with the reader's objects: contract, store and token.
    return CarregueCarteiraDigital();
}

bool CarregueOpcoesWC6169014() {
    const LeituraOpcoes l = CarregueArquivoOpcoes(QStringLiteral("WC6169014.PEMU"));
    if (!l.lido() || l.linhas.size() < 8) return false;
    OpcoesTransposicao& o = opcoesTransposicao();
    o.Ativa = OpcaoTF(l.linhas[4]);
    o.SomenteAutorizados = OpcaoTF(l.linhas[5]);
    o.CFOP = int(OpcaoInteiro(l.linhas[6]));
    o.NaturezaOperacao = l.linhas[7];
    // The authorised employees follow only a transposition file that passed.
    if (const ArquivoOpcoes* a = ArquivoOpcoesPorNome(QStringLiteral("W61690933TE.PEMU")))
        AssumaArquivoOpcoes(*a, frmMain().PastaShare, frmMain().PastaDados);
    return true;
}
