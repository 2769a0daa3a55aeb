#include "exchange/retaguarda_referencias.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_bicos.h"
#include "exchange/linha_exportacao.h"
#include "payment/faturas/recebimento_faturas.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

namespace {

QString numeroRef(int64_t v) { return QString::number(v); }

QStringList linhasReferencias(const QList<QStringList>& campos) {
    QStringList l;
    for (const QStringList& c : campos) l << exportacao::MonteLinha(c);
    return l;
}

bool graveReferencia(const QString& pasta, const QString& nome, const QStringList& dados, int p1, int p2, bool cifrada,
           const DanosReferencias& danos) {
    const QString arquivo = caminho(pasta, nome);
    const DanoExportacao dano = danos.value(nome, DanoExportacao::Nenhum);
    if (dano == DanoExportacao::ArquivoAusente) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    if (dados.isEmpty() && dano == DanoExportacao::Nenhum) return true;
    QStringList l = dados.isEmpty() ? QStringList{exportacao::MonteLinha({QStringLiteral("0")})} : dados;
    if (cifrada) {
        QStringList c;
        if (!CriptografeLinhas(l, c, 0)) return false;
        l = c;
    }
    if (!SalveListaComControle(l, arquivo, p1, p2)) return false;
    if (dano == DanoExportacao::Nenhum) return true;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    f.close();
    if (dano == DanoExportacao::ArquivoCortado) {
        bytes.chop(bytes.size() / 3);
    } else {
        // One character of the first data line changed on the way.
        const qsizetype i = bytes.indexOf('\r') / 2;
        bytes[i] = bytes[i] == '7' ? '8' : '7';
    }
    return SubstituaArquivo(arquivo, bytes);
}

}  // namespace

bool GraveReferencias(const QString& pasta, const ReferenciasRetaguarda& r, const DanosReferencias& danos) {
    using namespace ConstantesVerificacao;
    bool ok = graveReferencia(pasta, QStringLiteral("CADANP.PEMU"), linhasReferencias(r.anp), ListaSegundaP1, ListaSegundaP2, true, danos);
    ok = graveReferencia(pasta, QStringLiteral("CADFCP.PEMU"), linhasReferencias(r.fcp), ListaSegundaP1, ListaSegundaP2, true, danos) && ok;
    for (const auto& [nome, tabela] :
         {std::pair{"FORNECEDORES.PEMU", &r.fornecedores}, std::pair{"FECHINV.PEMU", &r.fechamento},
          std::pair{"FIDELIDADE.PEMU", &r.fidelidade}, std::pair{"FATURAS_PENDENTES.PEMU", &r.faturas}})
        ok = graveReferencia(pasta, QString::fromLatin1(nome), linhasReferencias(*tabela), ListaOpcoesP1, ListaOpcoesP2, false, danos) && ok;
    return ok;
}

ReferenciasRetaguarda LeiaReferenciasEstacao() {
    ReferenciasRetaguarda r;
    VarraArquivo<LayoutFidelidadeProduto>(CaminhoDados(QStringLiteral("W6169150.DAT")),
                                          [&](const RegFidelidadeProduto& p, int64_t) {
                                              r.fidelidade << QStringList{numeroRef(p.leia<"CodigoPemu">()), numeroRef(p.leia<"Tipo">()),
                                                                          ValorToTexto(p.leia<"Valor1">()),
                                                                          ValorToTexto(p.leia<"Valor2">())};
                                              return false;
                                          });
    VarraArquivo<LayoutFatura>(CaminhoDados(QStringLiteral("W6169069.DAT")), [&](const RegFatura& f, int64_t) {
        QStringList l(18);
        l[0] = numeroRef(f.leia<"EMISSAO">());
        l[1] = numeroRef(f.leia<"VENCIMENTO">());
        l[2] = numeroRef(f.leia<"NUMERO">().parteInteira());
        l[3] = numeroRef(f.leia<"CHAVE">());
        l[4] = numeroRef(f.leia<"DOCUMENTO">());
        l[6] = numeroRef(f.leia<"BOLETO">().parteInteira());
        l[8] = ValorToTexto(f.leia<"VALOR">());
        l[9] = numeroRef(f.leia<"CODIGO">());
        l[10] = numeroRef(f.leia<"PERIODO_DE">());
        l[11] = numeroRef(f.leia<"PERIODO_ATE">());
        l[12] = numeroRef(f.leia<"DADO44">());
        l[13] = numeroRef(f.leia<"DADO68">());
        l[14] = numeroRef(f.leia<"DADO72">());
        l[15] = numeroRef(f.leia<"CLIENTE_CODPEMU">());
        l[16] = ValorToTexto(f.leia<"MULTA">());
        l[17] = ValorToTexto4Dec(f.leia<"TAXA_JUROS">());
        r.faturas << l;
        return false;
    });
    QStringList fechamento;
    if (CarregueListaComControle(CaminhoDados(QStringLiteral("FECHINV.PEMU")), fechamento,
                                 ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2))
        for (const QString& l : std::as_const(fechamento))
            r.fechamento << exportacao::CamposLinha(l, int(l.count(DelimitadorCampos) / 2));
    return r;
}

QStringList LinhaFaturaNova(int chave, qint64 numero, int cliente, int emissao, int vencimento, const QString& valor,
                            const QString& multa, const QString& juros) {
    QStringList l(18, QStringLiteral("0"));
    l[0] = numeroRef(emissao);
    l[1] = numeroRef(vencimento);
    l[2] = numeroRef(numero);
    l[3] = numeroRef(chave);
    l[4] = numeroRef(chave + 500);
    l[5] = l[7] = QString();
    l[8] = valor;
    l[10] = numeroRef(emissao - 30);
    l[11] = numeroRef(emissao - 1);
    l[15] = numeroRef(cliente);
    l[16] = multa;
    l[17] = juros;
    return l;
}
