#include "coupon/comprovantes_venda.h"

#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "printers/impfiscal.h"
#include "printers/impnf.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"

namespace {

constexpr int32_t CodigoValeCliente = 1000;

bool primeiraFormaValeCliente(const RegCupom& c) {
    RegFormaPagamento f;
    return ReturnFormaPagamento_ByIndex(c.leia<"FORMAPG_COD">(0), f) && f.leia<"CODIGOPEMU">() == CodigoValeCliente;
}

// The station's lines above a copy: names, address, the document's date and time, a rule.
QStringList cabecalhoEstacaoPrazo(const RegCupom& c, int w) {
    const EstadoMain& d = frmMain();
    QStringList l;
    l << CentralizeTexto(d.NomeFantasia, w)
      << CentralizeTexto("CNPJ:" + ReturnSoDigitos(d.CNPJ) + " IE:" + ReturnSoDigitos(d.InscricaoEstadual), w)
      << CentralizeTexto(d.Logradouro, w) << CentralizeTexto(d.Bairro + ", " + d.Cidade + "/" + d.UF, w)
      << CentralizeTexto(DataToDiaMesAbreviado(c.leia<"DATA">()).toUpper() + " - " + c.leia<"HORA">(), w)
      << ReplicateTexto(QStringLiteral("="), w);
    return l;
}

QStringList blocoClientePrazo(const RegCupom& c, const ExtrasComprovantePrazo& x, int w, int nomeMaximo) {
    QStringList l;
    if (c.leia<"CLIENTE_COD">() <= 0) return l;
    const QString nome = x.nomeCliente.isEmpty() ? c.leia<"CLIENTE_NOME">() : x.nomeCliente;
    const QString codigo = x.codigoIdentificacao.isEmpty() ? QString() : x.codigoIdentificacao + '.';
    l << "CLIENTE: " + (codigo + nome).left(nomeMaximo);
    if (nomeMaximo == 54 && !x.razaoSocial.isEmpty() && x.razaoSocial != nome)
        l << "RAZÃO SOCIAL: " + x.razaoSocial.left(74);
    if (!c.leia<"CPFCNPJ">().isEmpty()) {
        QString doc = AlinheTextoEsquerda("CNPJ:" + c.leia<"CPFCNPJ">(), 23) + ' ';
        if (c.leia<"IE">().bruto() > 0)
            doc += AlinheTextoEsquerda("IE:" + IntToStrZeros(13, c.leia<"IE">().parteInteira()), 16);
        l << AlinheTextoEsquerda(doc, w);
    }
    if (!x.endereco.isEmpty()) QuebreTextoLinhas(x.endereco.left(120), w, l);
    QString veiculo;
    const QString placa = c.leia<"PLACA">();
    if (!QString(placa).remove('-').remove(' ').isEmpty()) {
        if (x.descricaoVeiculo.isEmpty()) veiculo = AlinheTextoEsquerda("PLACA: " + placa, 20);
        else l << AlinheTextoEsquerda("PLACA: " + placa + " (" + x.descricaoVeiculo + ")", w);
    }
    if (c.leia<"ODOMETRO">() > 0) {
        const QString km = "KM: " + QString::number(c.leia<"ODOMETRO">());
        veiculo = veiculo.isEmpty() ? km : veiculo + AlinheTextoDireita(km, 19);
    }
    l << AlinheTextoEsquerda(veiculo, w);
    if (!x.consumoVeiculo.isEmpty()) l << x.consumoVeiculo;
    return l;
}

// "1) 40 L DE GASOLINA A R$5,999/L TOTALIZANDO R$239,96." broken into the width.
QStringList itensPrazo(const QVector<RegCupomProduto>& itens, int w) {
    QStringList l;
    int n = 0;
    for (const RegCupomProduto& i : itens) {
        if (i.leia<"CANCELADO">() || i.leia<"TIPOITEM">() > 2) continue;
        const Valor qde = i.leia<"QUANTIDADE">();
        const QString quantidade = qde.bruto() % 10000 == 0 ? QString::number(qde.bruto() / 10000) : ValorToTexto3Dec(qde);
        const QString unidade = ReturnSiglaUnidade(i.leia<"PRODUTO_UNMEDIDA">()).toUpper().trimmed();
        const QString preco = i.leia<"TIPOITEM">() == 1 ? ValorToTexto3Dec(i.leia<"PRECO_VENDA">())
                                                         : ValorToTextoMilhar(2, i.leia<"PRECO_VENDA">());
        QuebreTextoLinhas(QString::number(++n) + ") " + quantidade + unidade + " DE " + i.leia<"PRODUTO_DESC">() +
                              " A R$" + preco + "/" + unidade + " TOTALIZANDO R$" +
                              ValorToTextoMilhar(2, i.leia<"TOTAL">()) + ".",
                          w, l);
    }
    if (n > 0) l << QString(w, ' ');
    return l;
}

QStringList corpoPrazo(const RegCupom& c, const QVector<RegCupomProduto>& itens, const ExtrasComprovantePrazo& x,
                       int w) {
    const bool dfe = frmMain().ModoDFe();
    const int wnf = dfe ? int(ImpNF::ReturnColunas()) : w;
    const QString branca(w, ' ');
    QStringList l;
    if (dfe) l << "@BOLD" + CentralizeTexto(QStringLiteral("COMPROVANTE DE CONSUMO A PRAZO"), wnf) << QString(wnf, '-');
    if (!x.clienteNoFim) l << blocoClientePrazo(c, x, w, 54);
    const QString info = ReturnCupomIC(c.chave());
    if (!info.trimmed().isEmpty() && !x.endereco.contains(info.trimmed())) QuebreTextoLinhas(info.trimmed(), w, l);
    l << branca << (dfe ? "@BOLD" : QString()) + CentralizeTexto("TOTAL GERAL R$ " + ValorToTextoMascara(c.leia<"TOTAL">()), w)
      << branca;
    l << CentralizeTexto(QStringLiteral("RECEBI OS PRODUTOS/SERVICOS RELACIONADOS"), w);
    if (dfe) {
        l << CentralizeTexto(QStringLiteral("NESTE DOCUMENTO FISCAL."), w);
    } else {
        l << CentralizeTexto("NO DOCUMENTO FISCAL NUMERO " + QString::number(c.leia<"NUMERO_COO">()), w) << branca;
    }
    if (!estadoCupom().RegrasPAF && !dfe) l << itensPrazo(itens, w);
    if (w != 48 && !dfe) {
        l << CentralizeTexto(QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI"), w)
          << CentralizeTexto(QStringLiteral("REPRESENTADA"), w);
    } else if (dfe) {
        l << CentralizeTexto(QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA."), wnf);
    } else {
        l << AlinheTextoEsquerda(QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA"), w);
    }
    l << branca << branca << CentralizeTexto(QStringLiteral("TRANSAÇÃO AUTORIZADA COM SENHA"), w) << branca;
    l << AlinheTextoEsquerda("ASSINATURA:" + QString(w, '_'), w) << x.associado;
    if (x.clienteNoFim) l << blocoClientePrazo(c, x, w, 69);
    l << branca;
    return l;
}

}  // namespace

bool Cupom_IsVendaAPrazo(const RegCupom& cupom) {
    return cupom.leia<"CLIENTE_COD">() > 0 && primeiraFormaValeCliente(cupom);
}

QStringList MonteComprovanteConsumoAPrazo(const RegCupom& cupom, const QVector<RegCupomProduto>& itens, int vias,
                                          const ExtrasComprovantePrazo& extras) {
    if (extras.cartaoConvenio || !primeiraFormaValeCliente(cupom)) return {};
    const EstadoMain& m = frmMain();
    const int w = m.ColunasECF;
    // The printer's own report header stands for the station's on the first copy.
    const QStringList corpo = corpoPrazo(cupom, itens, extras, w);
    QStringList cabecalho = cabecalhoEstacaoPrazo(cupom, w);
    if (m.ModoDFe()) {
        QString marca;
        if (ImpNF::ReturnNomeMarca(marca) == QLatin1String("SWEDA")) cabecalho.prepend(QStringLiteral("<cespl>4</cespl>"));
    }
    QStringList l = corpo;
    for (int v = 2; v <= vias; ++v) {
        if (m.ImpressoraComGuilhotina) {
            for (int i = 0; i < 6; ++i) l << QString(w, ' ');
            l << QStringLiteral("@CORTE");
        } else {
            l << QString(w, ' ');
        }
        l << cabecalho << corpo;
    }
    return l;
}

bool ImprimaComprovanteConsumoAPrazo(const RegCupom& cupom, int vias, const ExtrasComprovantePrazo& extras) {
    const QStringList linhas = MonteComprovanteConsumoAPrazo(cupom, ReturnItensCupom(cupom.chave()), vias, extras);
    if (linhas.isEmpty()) return false;
    EstadoMain& m = frmMain();
    m.MostrarStatus(QStringLiteral("Imprimindo vias adicionais, aguarde..."));
    QString mensagem;
    const uint16_t r = ImprimaRelatorioGerencial(uint16_t(m.PortaECF), linhas, 1, mensagem);
    m.MostrarStatus(QString());
    if (r != 0 && m.PortaECF > 0) ImpFiscal_MostraErro(r);
    return r == 0;
}

ConfigComprovantePrazo& configComprovantePrazo() {
    static ConfigComprovantePrazo c;
    return c;
}

void carregueConfigComprovantePrazo(const QStringList& configIni) {
    ConfigComprovantePrazo c;
    c.imprimir = OpcaoVendasLigada(configIni, "OP12_3");
    const int vias = int(TextoToInteiro(LeiaINI(QStringLiteral("Modulo de Vendas - Configuracoes"),
                                                QStringLiteral("OP12_Vias"), configIni)));
    c.vias = vias > 0 ? vias : 2;
    configComprovantePrazo() = c;
}

QString ReturnLinhaPromocaoSMS(int largura, const QString& uf, const QString& inscricaoEstadual,
                               const QString& dataHoje, int32_t coo, int32_t numeroECF) {
    if (uf != QLatin1String("RJ") || coo <= 0) return {};
    const QString codigo = IntToStrZeros(8, ReturnSoDigitos(inscricaoEstadual).toLongLong()) +
                           ReturnSoDigitos(dataHoje.left(6) + dataHoje.right(2)) + IntToStrZeros(6, coo) +
                           IntToStrZeros(3, numeroECF);
    return AlinheTextoEsquerda(QStringLiteral("CUPOM MANIA, CONCORRA A PREMIOS"), largura) + '\n' +
           AlinheTextoEsquerda("ENVIE SMS P/6789:" + codigo, largura);
}
