#include "dfe/nfce/gerador_nfce.h"

#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "coupon/ibpt.h"
#include "registry/clientes/clientes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfe/gerador_nfe.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>

namespace {

bool leiaPagamentos(Transacao& t, int32_t cupom, QList<PagamentoNFCe>& lista);

const Valor VoltaEncerrantePadrao = Valor::deInteiro(10000000);

}  // namespace

EmitenteNFCe NFCe_EmitenteDaEstacao() {
    const EstadoMain& m = frmMain();
    EmitenteNFCe e;
    e.CNPJ = ReturnSoDigitos(m.CNPJ);
    e.RazaoSocial = m.RazaoSocial;
    e.NomeFantasia = m.NomeFantasia;
    e.Logradouro = m.Logradouro;
    const ConfiguracaoDFe& c = configDFe();
    e.Numero = c.EmitenteNumero.trimmed();
    e.Complemento = c.EmitenteComplemento;
    e.Bairro = m.Bairro;
    e.Municipio = m.Cidade;
    e.UF = m.UF.trimmed().toUpper();
    e.CodigoMunicipio = QString::number(ReturnCodigoIBGE_Municipio(m.Cidade, e.UF, false));
    e.CEP = ReturnSoDigitos(c.EmitenteCEP);
    e.Telefone = c.EmitenteTelefone;
    e.IE = m.InscricaoEstadual;
    // The NFC-e model's own settings: the till builds the document before any spooler copied them.
    e.RegimeTributario = c.NFCeRegimeTributario;
    return e;
}

namespace {

// The fueling of the item: nozzle, pump, tank and the two totalizers, the first worked back from
// the last by the quantity, across the totalizer's turn when it went past zero.
void leiaAbastecimento(const Consulta& q, ItemNFCe& item) {
    RegBico bico;
    const int32_t chave = q.campo(QStringLiteral("BICO_COD")).inteiro();
    if (chave <= 0 || !ReturnBico_ByIndex(chave, bico)) return;
    item.TemBico = true;
    item.Bico = bico.leia<"CodigoVenda">();
    item.Bomba = bico.leia<"IDBomba">().trimmed().toInt();
    item.Tanque = qMax(0, bico.leia<"TanqueLMC">());
    const Valor final = q.campo(QStringLiteral("AUTOMACAO_ENC")).valor();
    if (final <= Valor()) return;
    const Valor volta = bico.leia<"EncerranteMaximo">() > Valor() ? bico.leia<"EncerranteMaximo">() : VoltaEncerrantePadrao;
    Valor inicial = final - item.Quantidade;
    Valor fim = final;
    if (inicial < Valor()) {
        inicial += volta;
        if (inicial > fim) fim += volta;
    }
    item.EncerranteInicial = inicial;
    item.EncerranteFinal = fim;
}

bool leiaItem(const Consulta& q, ItemNFCe& item) {
    item.TipoItem = q.campo(QStringLiteral("TIPOITEM")).inteiro();
    item.CodigoBarras = Valor::deInteiro(q.campo(QStringLiteral("PRODUTO_CODBARRAS")).inteiro64());
    item.Descricao = q.campo(QStringLiteral("PRODUTO_DESC")).texto().trimmed();
    item.Quantidade = q.campo(QStringLiteral("QUANTIDADE")).valor();
    item.PrecoVenda = q.campo(QStringLiteral("PRECO_VENDA")).valor();
    item.Total = q.campo(QStringLiteral("TOTAL")).valor();
    item.AliquotaICMS = q.campo(QStringLiteral("ALIQUOTA_ICMS")).valor();
    item.AliquotaFCP = q.campo(QStringLiteral("FCP_ALIQUOTA")).valor();
    item.ValorFCP = q.campo(QStringLiteral("FCP_VALOR")).valor();
    if (item.TipoItem == TipoProduto::Kit) return true;
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(q.campo(QStringLiteral("PRODUTO_COD")).inteiro(), p)) return false;
    item.TipoProduto = p.leia<"TIPO">();
    item.Unidade = ReturnSiglaUnidade(p.leia<"UNIDADE">()).trimmed();
    item.NCM = static_cast<int32_t>(p.leia<"CODIGONCM">().parteInteira());
    item.CodigoANP = p.leia<"CODIGOANP">().parteInteira();
    item.CFOP = ReturnCFOPProduto(p);
    item.CST = ReturnCSTProduto(p);
    if (item.CodigoANP > 0)
        item.DescricaoANP = ReturnDescricaoANP(QString::number(item.CodigoANP).rightJustified(9, u'0'));
    DadosFiscaisProduto fiscais;
    ReturnDadosAuxiliaresProduto(p, fiscais);
    item.CSTPIS = fiscais.CSTPIS;
    item.CSTCOFINS = fiscais.CSTCOFINS;
    item.AliquotaPIS = fiscais.AliquotaPIS;
    item.AliquotaCOFINS = fiscais.AliquotaCOFINS;
    item.CEST = fiscais.CEST;
    item.CodigoBeneficioFiscal = fiscais.CodigoBeneficioFiscal;
    // The approximate taxes the sales screen and the coupon show for the item, from the run's table.
    item.TributosAproximados = IBPT_CalculeTributosItem(p, item.Total).Total;
    item.MotivoDesoneracaoICMS = fiscais.MotivoDesoneracaoICMS.trimmed().toInt();
    item.PercentualBaseMantida = fiscais.PercentualBaseMantida;
    // FCP of codes that carry no ICMS of their own is left out.
    if (QStringLiteral("|102|103|300|400|090|900|").contains(u'|' + QString::number(item.CST).rightJustified(3, u'0') + u'|')) {
        item.AliquotaFCP = Valor();
        item.ValorFCP = Valor();
    }
    if (item.TipoProduto == TipoProduto::Combustivel) leiaAbastecimento(q, item);
    return true;
}

// The consumer identified at the till (CONSUMIDOR_CUPOM), overridden by a valid document typed
// on the coupon; or the registered customer.
// An NF-e names only the registered customer, with the state registration.
void leiaDestinatario(const Consulta& cupom, CupomNFCe& c, bool nfe) {
    const EstadoMain& m = frmMain();
    DestinatarioNFCe& d = c.Destinatario;
    const int32_t codigoCliente = cupom.campo(QStringLiteral("CLIENTE_CODPEMU")).inteiro();
    if (codigoCliente < 1 && nfe) return;
    if (codigoCliente < 1) {
        const int32_t consumidor = cupom.campo(QStringLiteral("CONSUMIDOR_ID")).inteiro();
        if (m.ModoDFe() && consumidor > 0) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("select * from CONSUMIDOR_CUPOM where INDEXFIELD = :INDEXFIELD"));
            q->parametro(QStringLiteral("INDEXFIELD"), consumidor);
            if (BD().FB_OpenQuery(*q) && !q->eof()) {
                const QString uf = q->campo(QStringLiteral("ENDERECO_UF")).texto().trimmed().toUpper();
                if (uf != c.Emitente.UF) c.Interestadual = true;
                const bool estrangeiro = q->campo(QStringLiteral("ESTRANGEIRO")).texto() == QLatin1String("S");
                const QString identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
                if (!estrangeiro && CPFCNPJValido(ReturnSoDigitos(identificacao))) d.Documento = ReturnSoDigitos(identificacao);
                if (estrangeiro) d.IdEstrangeiro = identificacao;
                d.Nome = q->campo(QStringLiteral("NOME")).texto().trimmed();
                d.Logradouro = q->campo(QStringLiteral("ENDERECO_LOGRADOURO")).texto().trimmed();
                d.Numero = q->campo(QStringLiteral("ENDERECO_NUMERO")).texto().trimmed();
                d.Complemento = q->campo(QStringLiteral("ENDERECO_COMPLEMENTO")).texto().trimmed();
                d.Bairro = q->campo(QStringLiteral("ENDERECO_BAIRRO")).texto().trimmed();
                d.Municipio = q->campo(QStringLiteral("ENDERECO_CIDADE")).texto().trimmed();
                d.UF = uf;
                const int ibge = ReturnCodigoIBGE_Municipio(d.Municipio, uf, false);
                if (ibge > 0) d.CodigoMunicipio = QString::number(ibge);
                d.CEP = ReturnSoDigitos(q->campo(QStringLiteral("ENDERECO_CEP")).texto());
                d.Email = q->campo(QStringLiteral("EMAIL")).texto().trimmed();
            }
            q->feche();
            t->confirme();
        }
        const QString documento = ReturnSoDigitos(cupom.campo(QStringLiteral("CPFCNPJ")).texto());
        if (CPFCNPJValido(documento)) {
            d.Documento = documento;
            d.IdEstrangeiro.clear();
            d.Nome = cupom.campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed();
            if (d.Nome.isEmpty()) d.Nome = QStringLiteral("CONSUMIDOR");
        }
        return;
    }
    RegCliente cliente;
    if (!ReturnCliente_ByCodigoPemu(cliente, codigoCliente)) return;
    const QString uf = cliente.leia<"UF">().trimmed().toUpper();
    if (!uf.isEmpty() && uf != c.Emitente.UF) c.Interestadual = true;
    const QString cpf = ReturnSoDigitos(cliente.leia<"CPF">());
    const QString cnpj = ReturnSoDigitos(cliente.leia<"CNPJ">());
    if (CPFCNPJValido(cpf)) d.Documento = cpf;
    if (CPFCNPJValido(cnpj)) d.Documento = cnpj;
    d.Nome = cliente.leia<"NOME">().trimmed();
    const int64_t inscricao = ReturnSoDigitos(cliente.leia<"IE">()).left(18).toLongLong();
    if (nfe && inscricao > 0) d.IE = ReturnSoDigitos(FormateInscricaoEstadual(uf, Valor::deInteiro(inscricao)));
    const int ibge = ReturnCodigoIBGE_Municipio(cliente.leia<"CIDADE">().trimmed(), uf, false);
    if (ibge > 0) {
        d.Logradouro = cliente.leia<"LOGRADOURO">().trimmed();
        d.Numero = QString::number(cliente.leia<"NUMERO">());
        d.Complemento = cliente.leia<"COMPLEMENTO">().trimmed();
        d.Bairro = cliente.leia<"BAIRRO">().trimmed();
        d.CodigoMunicipio = QString::number(ibge);
        d.Municipio = cliente.leia<"CIDADE">().trimmed();
        d.UF = uf;
        d.CEP = ReturnSoDigitos(cliente.leia<"CEP">());
    }
}

class GeradorNFCe final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& pedido, QString& xml, QString& chave, QString& erro) override {
        xml.clear();
        chave.clear();
        erro.clear();
        if (pedido.tipo == TipoDFe::NFe) return NFe_GereXML(pedido, xml, chave, erro);
        if (pedido.tipo != TipoDFe::NFCe) {
            erro = QStringLiteral("Documento eletrônico sem gerador de XML neste modo.");
            return false;
        }
        CupomNFCe cupom;
        if (!NFCe_LeiaCupom(pedido, cupom)) {
            erro = QStringLiteral("Falha ao retornar os dados do cupom.\rEntre em contato com a Pemu Sistemas para "
                                  "maiores esclarecimentos.");
            return false;
        }
        return NFCe_GereXMLCupom(cupom, xml, chave, erro);
    }
};

}  // namespace

bool NFCe_LeiaCupom(const PedidoXMLDFe& pedido, CupomNFCe& c) {
    const EstadoMain& m = frmMain();
    const ConfiguracaoDFe& config = configDFe();
    c = CupomNFCe();
    c.Modelo = pedido.tipo == TipoDFe::NFe ? 55 : 65;
    c.Chave = pedido.cupom;
    c.Emitente = NFCe_EmitenteDaEstacao();
    c.Serie = pedido.serie;
    c.Ambiente = config.NFCeAmbiente;
    c.TipoEmissao = pedido.tpEmis;
    c.IndicadorPresenca = pedido.indicadorPresenca;
    c.Emissao = DFe_AgoraNaEstacao();
    c.EntradaContingencia = pedido.entradaContingencia;
    c.Justificativa = pedido.justificativa;
    c.VersaoSistema = QStringLiteral("PDV ") + m.VersaoSistema;
    c.ResponsavelTecnico = QStringLiteral("|AL|AM|MS|PE|PR|SC|TO|").contains(u'|' + c.Emitente.UF + u'|') ||
                           !QFile::exists(caminho(m.PastaPrograma, QStringLiteral("infRespTec.off")));
    c.TextoEncerrantes = c.Emitente.UF == QLatin1String("PR");
    if (pedido.usarLinhaAdicional)
        c.InformacoesComplementares = pedido.linhaAdicional.section(u'=', 1);

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD and CANCELADO = 'F'"));
    q->parametro(QStringLiteral("INDEXFIELD"), pedido.cupom);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    c.Total = q->campo(QStringLiteral("TOTAL")).valor();
    leiaDestinatario(*q, c, pedido.tipo == TipoDFe::NFe);
    q->feche();

    ConsultaPtr itens;
    BD().FB_CriarQueryServerNaTransacao(itens, *t);
    itens->definaSQL(QStringLiteral("select * from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM and CANCELADO = 'F' "
                                    "order by NUMERO_ITEM"));
    itens->parametro(QStringLiteral("CUPOM"), pedido.cupom);
    if (!BD().FB_OpenQuery(*itens)) return false;
    for (; !itens->eof(); itens->proximo()) {
        ItemNFCe item;
        if (!leiaItem(*itens, item)) return false;
        c.Itens << item;
    }
    itens->feche();

    if (!leiaPagamentos(*t, pedido.cupom, c.Pagamentos)) return false;
    t->confirme();
    return !c.Itens.isEmpty() && !c.Pagamentos.isEmpty();
}

bool NFCe_LeiaItemCupom(int32_t cupom, int numeroItem, ItemNFCe& item) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM and NUMERO_ITEM = :ITEM"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    q->parametro(QStringLiteral("ITEM"), numeroItem);
    const bool ok = BD().FB_OpenQuery(*q) && !q->eof() && leiaItem(*q, item);
    q->feche();
    t->confirme();
    return ok;
}

bool NFCe_LeiaPagamentosCupom(int32_t cupom, QList<PagamentoNFCe>& pagamentos) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const bool ok = leiaPagamentos(*t, cupom, pagamentos);
    t->confirme();
    return ok;
}

namespace {

bool leiaPagamentos(Transacao& t, int32_t cupom, QList<PagamentoNFCe>& lista) {
    ConsultaPtr pagamentos;
    BD().FB_CriarQueryServerNaTransacao(pagamentos, t);
    pagamentos->definaSQL(QStringLiteral("select * from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :CUPOM order by SEQ"));
    pagamentos->parametro(QStringLiteral("CUPOM"), cupom);
    if (!BD().FB_OpenQuery(*pagamentos)) return false;
    for (; !pagamentos->eof(); pagamentos->proximo()) {
        PagamentoNFCe p;
        p.Quantia = pagamentos->campo(QStringLiteral("VALOR")).valor();
        RegFormaPagamento forma;
        if (ReturnFormaPagamento_ByCodigoPemu(pagamentos->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro(), forma)) {
            p.TipoForma = forma.leia<"TIPO">();
            p.SubtipoForma = forma.leia<"OPERACAO">();
        } else {
            p.TipoForma = 99;
        }
        lista << p;
    }
    pagamentos->feche();
    return true;
}

}  // namespace

void InstaleGeradorNFCe() {
    static GeradorNFCe gerador;
    instaleGeradorXMLDFe(&gerador);
}
