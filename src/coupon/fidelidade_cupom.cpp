#include "coupon/fidelidade_cupom.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/frmsql.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_bicos.h"
#include "data/records/registros_ordenados.h"
#include "data/bd.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QChar MolduraFidelidade(0xFE);

// Kinds of the loyalty table's rules.
namespace RegraFidelidade {
constexpr int PadraoCombustiveis = 0, Combustivel = 1, Produto = 2, Grupo = 3;
}

// The first rule of that key and kind, searched from the first record of the key in file order.
bool regraFidelidade(ArquivoRegistros* tabela, int32_t chave, int tipo, RegFidelidadeProduto& regra) {
    if (!tabela || BusqueRegistroPorChave(*tabela, chave, regra) < 0) return false;
    for (;;) {
        if (regra.leia<"CodigoPemu">() != chave) return false;
        if (regra.leia<"Tipo">() == tipo) return true;
        if (!tabela->leia(regra.dados())) return false;
    }
}

Valor pontosRegra(ArquivoRegistros* tabela, int tipoItem, int32_t produto, Valor quantidade, Valor total) {
    if (tipoItem != 0 && tipoItem != 1) return {};
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(produto, p)) return {};
    RegFidelidadeProduto regra;
    const bool achou = tipoItem == 1
                           ? regraFidelidade(tabela, p.leia<"CODIGOPEMU">(), RegraFidelidade::Combustivel, regra) ||
                                 regraFidelidade(tabela, 0, RegraFidelidade::PadraoCombustiveis, regra)
                           : regraFidelidade(tabela, p.leia<"CODIGOPEMU">(), RegraFidelidade::Produto, regra) ||
                                 regraFidelidade(tabela, p.leia<"CODIGOPEMUGRUPO">(), RegraFidelidade::Grupo, regra);
    if (!achou) return {};
    return regra.leia<"Valor1">().vezes(quantidade).corte(1) + regra.leia<"Valor2">().vezes(total).corte(1);
}

QString chaveAcessoFidelidade(int32_t documento) {
    if (!frmMain().BDServerConectado) return {};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (TfrmSQL::DFeDoCupom(documento, QStringLiteral("INDEXFIELD, CHAVE_ACESSO"), *q) <= 0) return {};
    return q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
}

QString emolduradasFidelidade(const QString& tag, const QStringList& campos) {
    QString l = MolduraFidelidade + tag + MolduraFidelidade;
    for (const QString& c : campos) l += MolduraFidelidade + c + MolduraFidelidade;
    return l;
}

QString numeroFid(int64_t v) { return QString::number(v); }

void reg10Fidelidade(const RegCupom& c, const QString& chave, bool chaves, QStringList& linhas) {
    const QString data = numeroFid(DataToDiaSerial(c.leia<"DATA">())), hora = numeroFid(HoraToMinutosComSinal(c.leia<"HORA">()));
    if (!chaves) {
        linhas << emolduradasFidelidade("10", {data, hora, numeroFid(c.leia<"CLIENTE_COD">()), numeroFid(c.leia<"CLIENTE_CODPEMU">()),
                                     c.leia<"PLACA">(), c.leia<"CPFCNPJ">(), numeroFid(c.leia<"COD_CAIXA">()),
                                     numeroFid(c.leia<"NUMERO_COO">()), numeroFid(c.leia<"ODOMETRO">()), numeroFid(c.leia<"VENDEDOR_COD">()),
                                     ValorToTexto(c.leia<"TOTAL">()), ValorToTexto(c.leia<"DESCACRES">()),
                                     ValorToTexto(c.leia<"IE">()), numeroFid(c.leia<"IDCOPIA">()), chave});
        return;
    }
    linhas << "REG10.ID_COPIA:" + numeroFid(c.leia<"IDCOPIA">()) << "REG10.DATA_CF:" + data << "REG10.HORA_CF:" + hora
           << "REG10.NUMERO_CF:" + numeroFid(c.leia<"NUMERO_COO">()) << "REG10.CHAVE_DFE:" + chave
           << "REG10.TOTAL_CF:" + ValorToTexto(c.leia<"TOTAL">())
           << "REG10.DESC_ACRES:" + ValorToTexto(c.leia<"DESCACRES">())
           << "REG10.CODCLIENTE:" + numeroFid(c.leia<"CLIENTE_COD">())
           << "REG10.CODPEMUCLIENTE:" + numeroFid(c.leia<"CLIENTE_CODPEMU">())
           << "REG10.PLACA:" + c.leia<"PLACA">().left(20) << "REG10.KM:" + numeroFid(c.leia<"ODOMETRO">())
           << "REG10.CPFCNPJ:" + c.leia<"CPFCNPJ">().left(34) << "REG10.CODCAIXA:" + numeroFid(c.leia<"COD_CAIXA">())
           << "REG10.IE:" + ValorToTextoLivre(c.leia<"IE">());
}

void reg20Fidelidade(const RegCupomProduto& i, Valor pontosItem, bool chaves, QStringList& linhas) {
    RegCombustivel comb;
    QString codigo = QStringLiteral("0"), sigla, descricao;
    if (ReturnCombustivel_ByBico(i.leia<"BICO_COD">(), comb)) {
        codigo = ValorToTextoLivre(comb.leia<"CodigoCombustivel">());
        sigla = comb.leia<"Sigla">().trimmed();
        descricao = comb.leia<"Descricao">().trimmed();
    }
    const QString qtd = ValorToTexto3Dec(i.leia<"QUANTIDADE">()), venda = ValorToTexto3Dec(i.leia<"PRECO_VENDA">());
    const QString desc = ValorToTexto(i.leia<"DESCACRES_ITEM">()), total = ValorToTexto(i.leia<"TOTAL">());
    if (!chaves) {
        linhas << emolduradasFidelidade("20", {numeroFid(i.leia<"INDEXFIELD_CUPOM_MAIN">()), numeroFid(i.leia<"NUMERO_ITEM">()),
                                     numeroFid(i.leia<"BICO_COD">()), numeroFid(i.leia<"BICO_CODPEMU">()), numeroFid(i.leia<"TIPOITEM">()),
                                     numeroFid(i.leia<"PRODUTO_COD">()), numeroFid(i.leia<"PRODUTO_CODPEMU">()),
                                     numeroFid(i.leia<"PRODUTO_UNMEDIDA">()), i.leia<"PRODUTO_DESC">(),
                                     ValorToTextoLivre(i.leia<"PRODUTO_CODBARRAS">()), qtd, venda, desc, total,
                                     ValorToTextoMilhar(1, pontosItem), codigo, sigla, descricao});
        return;
    }
    linhas << "REG20.NUMERO_ITEM:" + numeroFid(i.leia<"NUMERO_ITEM">()) << "REG20.TIPO:" + numeroFid(i.leia<"TIPOITEM">())
           << "REG20.CODIGO_PEMU:" + numeroFid(i.leia<"PRODUTO_CODPEMU">()) << "REG20.COMB_PEMU:" + codigo
           << "REG20.COMB_SIGLA:" + sigla.left(20) << "REG20.COMB_DESCRICAO:" + descricao.left(56)
           << "REG20.UN_MEDIDA:" + numeroFid(i.leia<"PRODUTO_UNMEDIDA">())
           << "REG20.DESCRICAO:" + i.leia<"PRODUTO_DESC">().left(61)
           << "REG20.COD_BARRAS:" + ValorToTextoLivre(i.leia<"PRODUTO_CODBARRAS">()) << "REG20.QDE:" + qtd
           << "REG20.VENDA:" + venda << "REG20.DESC_ACRES:" + desc << "REG20.TOTAL:" + total
           << "REG20.PONTOS:" + ValorToTexto(pontosItem);
}

}  // namespace

RedeFidelidade& redeFidelidade() {
    static RedeFidelidade r;
    return r;
}

QString EnderecoServidorCRM(const QString& endereco, int32_t rede) {
    QString e = endereco.toUpper().remove(QStringLiteral("WWW."));
    if (!e.startsWith(QLatin1String("HTTP://"))) e.prepend(QStringLiteral("http://"));
    if (!e.contains(QLatin1String(":8088")))
        e += QStringLiteral(":8088/pemufidelidade.php?TCP=") + QString::number(rede + 10000);
    return e.toLower();
}

bool CarregueConfiguracaoFidelidade() {
    redeFidelidade() = RedeFidelidade();
    QStringList cifradas, linhas;
    const QString arquivo = encontreArquivo(frmMain().PastaPrograma, QString::fromLatin1(ArquivoConfiguracaoFidelidade));
    if (!QFile::exists(arquivo) ||
        !CarregueListaComControle(arquivo, cifradas, ControleFidelidadeP1, ControleFidelidadeP2) ||
        !DescriptografeLinhas(cifradas, linhas))
        return false;
    const auto valor = [&](const char* chave) {
        const QStringList achadas = linhas.filter(QRegularExpression(QStringLiteral("^") + chave, QRegularExpression::CaseInsensitiveOption));
        return achadas.isEmpty() ? QString() : achadas.first().mid(int(qstrlen(chave))).trimmed();
    };
    RedeFidelidade r;
    r.RedeID = TextoToInteiro(valor("REDE_ID="));
    r.PDVID = TextoToInteiro(valor("PDV_ID="));
    r.NomeRede = valor("NOME_REDE=");
    r.EnderecoRede = valor("IP_REDE=");
    r.RFID = valor("RFID=").toUpper() == QLatin1String("SIM");
    if (r.RedeID <= 0 || r.PDVID <= 0 || r.NomeRede.isEmpty() || r.EnderecoRede.isEmpty()) return false;
    if (r.RedeID >= 2001 && r.RedeID <= 2999) r.EnderecoRede = EnderecoServidorCRM(r.EnderecoRede, r.RedeID);
    redeFidelidade() = r;
    return true;
}

Valor PontosItemFidelidade(int tipoItem, int32_t produto, Valor quantidade, Valor total) {
    auto tabela = AbraCadastro(ArquivoDados(QStringLiteral("W6169150.DAT")), RegFidelidadeProduto::Tamanho);
    return pontosRegra(tabela.get(), tipoItem, produto, quantidade, total);
}

Valor ReturnDadosCupomFidelidade(int32_t documento, QStringList& linhas) {
    linhas.clear();
    RegCupom c;
    if (!ReturnCupom_ByIndexField(c, documento) || c.leia<"CANCELADO">()) return {};
    const bool chaves = redeFidelidade().RedeID >= 2000;
    QStringList novas;
    reg10Fidelidade(c, chaveAcessoFidelidade(documento), chaves, novas);
    auto tabela = AbraCadastro(ArquivoDados(QStringLiteral("W6169150.DAT")), RegFidelidadeProduto::Tamanho);
    Valor total;
    for (const RegCupomProduto& i : ReturnItensCupom(documento)) {
        if (i.leia<"CANCELADO">()) continue;
        const Valor p = pontosRegra(tabela.get(), i.leia<"TIPOITEM">(), i.leia<"PRODUTO_COD">(), i.leia<"QUANTIDADE">(),
                               i.leia<"TOTAL">());
        total = ArredondeValor(1, total + p);
        reg20Fidelidade(i, p, chaves, novas);
    }
    int linhasPagas = 0;
    for (int k = 0; k < 4; ++k)
        if (c.leia<"VALOR">(k).bruto() > 0) ++linhasPagas;
    RegFormaPagamento forma;
    if (linhasPagas <= 1 && ReturnFormaPagamento_ByIndex(c.leia<"FORMAPG_COD">(0), forma) &&
        forma.leia<"MULTIPLICADORFIDELIDADE">().bruto() != 0)
        total = ArredondeValor(1, total.vezes(forma.leia<"MULTIPLICADORFIDELIDADE">()));
    linhas = novas;
    return total.bruto() > 0 ? total : Valor();
}

void ImprimaComprovanteFidelidade(const QStringList& linhas) {
    EstadoMain& m = frmMain();
    if (linhas.isEmpty() || !QFile::exists(encontreArquivo(m.PastaPrograma, "FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON")))
        return;
    m.MostrarStatus(QStringLiteral("Imprimindo comprovante de transação fidelidade..."));
    QString mensagem;
    ImprimaRelatorioGerencial(uint16_t(m.PortaECF), linhas, 1, mensagem);
    m.MostrarStatus(QString());
}
