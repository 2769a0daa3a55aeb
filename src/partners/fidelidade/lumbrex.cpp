#include "partners/fidelidade/lumbrex.h"

#include "common/config_ini.h"

#include <QRegularExpression>

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/fidelidade_cupom.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "partners/fidelidade/arquivos_pendentes.h"
#include "partners/fidelidade/crm_fidelidade.h"
#include "partners/fidelidade/frmfidelidade_lumbrex.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString texto(const QString& t, int largura) { return AlinheTextoEsquerda(t, largura); }

// Digits only, zero-filled, with the decimals implied (rounded half up to them).
QString numerico(Valor v, int largura, int decimais) {
    int64_t escala = 1;
    for (int i = decimais; i < 4; ++i) escala *= 10;
    int64_t b = v.bruto() < 0 ? -v.bruto() : v.bruto();
    b = (b + escala / 2) / escala;
    return QString::number(b).rightJustified(largura, u'0');
}

QString codigo10(int64_t c) { return texto(IntToStrZeros(10, c), 32); }

QString tipoPagamento(int tipo) {
    if (tipo == 1) return QStringLiteral("0");
    if (tipo == 2 || tipo == 3) return QStringLiteral("1");
    if (tipo >= 4 && tipo <= 6) return QStringLiteral("2");
    return QStringLiteral("7");
}

QString linhaCliente(const ClienteLumbrex& c) {
    const QString cpf = ReturnSoDigitos(c.cpf), cnpj = ReturnSoDigitos(c.cnpj);
    QString tipo = QStringLiteral(" "), digitosCPF = QString(11, u' '), digitosCNPJ = QString(14, u' ');
    // A customer with both is written as a person.
    if (!cpf.isEmpty()) {
        tipo = QStringLiteral("0");
        digitosCPF = cpf.rightJustified(11, u'0').right(11);
        digitosCNPJ = QString(14, u'0');
    } else if (!cnpj.isEmpty()) {
        tipo = QStringLiteral("1");
        digitosCPF = QString(11, u'0');
        digitosCNPJ = cnpj.rightJustified(14, u'0').right(14);
    }
    return QStringLiteral("3") + texto(c.nome, 100) + tipo + digitosCPF + digitosCNPJ + texto(c.ie, 20) + QString(8, u' ') +
           QStringLiteral("2") + QStringLiteral("07") + QString(100, u' ') + QStringLiteral("07") + texto(c.logradouro, 100) +
           texto(c.numero, 30) + texto(c.bairro, 50) + texto(ReturnSoDigitos(c.cep), 8) + texto(c.complemento, 50) +
           texto(c.cidade, 50) + texto(c.uf, 2);
}

QString pastaTroca() { return caminho(frmMain().PastaDados, QStringLiteral("FIDELIDADE")); }
// A coupon's file written and not yet handed to the exchange.
QString pastaPendente(int32_t chaveCupom) {
    return caminho(frmMain().PastaPDV, QStringLiteral("LUMBREX_PENDENTE/") + QString::number(chaveCupom));
}

bool desligada() {
    const EstadoMain& m = frmMain();
    return QFile::exists(encontreArquivo(m.PastaDados, QStringLiteral("FIDELIDADE.OFF"))) ||
           QFile::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("FIDELIDADE.OFF")));
}

}  // namespace

QString CartaoLumbrex(const QString& digitado) {
    return ReturnSoDigitos(digitado).left(16).rightJustified(16, u'0').mid(4, 12);
}

QString TokenIntegracaoLumbrex() {
    QStringList config;
    CarregueConfigINI(config);
    // Read as written (the common reading gives capitals); the token is lowercase hexadecimal.
    const QString token = LeiaINIOriginal(QStringLiteral("Fidelidade - Lumbrex"), QStringLiteral("Token"), config).trimmed().toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(token).hasMatch() ? token : QString::fromLatin1(TokenPadraoLumbrex);
}

QStringList LinhasTransacaoLumbrex(const TransacaoLumbrex& t) {
    QStringList linhas;
    const QString data = t.data.left(2) + t.data.mid(3, 2) + t.data.mid(6, 4);
    const QString hora = t.hora.left(2) + t.hora.mid(3, 2) + QStringLiteral("00");
    linhas << QStringLiteral("00069") + texto(t.cartao, 12) + texto(TokenIntegracaoLumbrex(), 32) +
                  texto(t.nsu, 30) + texto(data, 8) + texto(hora, 6) + numerico(t.total, 14, 2) + texto(t.vendedor, 40) +
                  IntToStrZeros(5, t.itens.size()) + IntToStrZeros(5, t.pagamentos.size()) +
                  (t.cancelado ? QStringLiteral("1") : QStringLiteral("0"));
    for (const ItemLumbrex& i : t.itens)
        linhas << QStringLiteral("1") + texto(ValorToTextoLargura(14, i.codigoBarras), 32) + codigo10(i.codigoPemu) +
                      texto(i.descricao, 100) + codigo10(i.grupo) + texto(i.nomeGrupo, 50) + QString(32, u' ') +
                      QString(50, u' ') + QString(32, u' ') + QString(50, u' ') + numerico(i.quantidade, 14, 3) +
                      numerico(i.precoUnitario, 14, 2) + QStringLiteral("0000000000");
    for (const PagamentoLumbrex& p : t.pagamentos)
        linhas << QStringLiteral("2") + tipoPagamento(p.tipo) + codigo10(p.codigoPemu) + texto(p.descricao, 50) +
                      numerico(p.valor, 14, 2);
    linhas << linhaCliente(t.cliente);
    return linhas;
}

int32_t GrupoProdutoLumbrex(int tipoItem, int32_t produto, QString& nome) {
    nome.clear();
    if (tipoItem == 1) {
        nome = QStringLiteral("COMBUSTIVEL");
        return 999;
    }
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoDados(QString::fromLatin1(ArquivoProdutosGrupos)),
                                                       RegProdutoGrupo::Tamanho);
    RegProdutoGrupo e;
    if (!a || BusqueRegistroPorChave(*a, produto, e) < 0) return 0;
    const int64_t n = a->quantidade();
    for (int64_t i = a->posicao(); e.chave() == produto; ++i) {
        if (e.leia<"TIPO">() == tipoItem) {
            nome = e.leia<"NOMEGRUPO">();
            return e.leia<"GRUPO">();
        }
        if (i >= n || !a->leia(e.dados())) break;
    }
    return 0;
}

void TelaFidelidadeLumbrex::tecla(int key, Qt::KeyboardModifiers modificadores) {
    if (fechado_) return;
    if (key == Qt::Key_Escape) {
        fechado_ = true;
        return;
    }
    if (key == Qt::Key_F4 && (modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
    if (key == Qt::Key_F4 || key == Qt::Key_Return || key == Qt::Key_Enter) {
        cartaoDigitado = ReturnSoDigitos(cartaoDigitado).left(16).rightJustified(16, u'0');
        cartao_ = CartaoLumbrex(cartaoDigitado);
        registrado_ = fechado_ = true;
    }
}

bool RegistreFidelidadeLumbrex(int32_t chaveCupom, const std::function<void()>& registrada) {
    if (desligada()) return false;
    EstadoMain& m = frmMain();
    const QString identificador = GereIdentificadorDataHora(ReturnDataAtual(), ReturnHoraAtual());
    TelaFidelidadeLumbrex logica;
    logica.nsu = NSUFidelidade(redeFidelidade().PDVID, identificador);
    {
        TfrmFidelidade_Lumbrex tela(logica);
        operador().exibaModal(tela, QLatin1String(TfrmFidelidade_Lumbrex::Nome));
    }
    if (!logica.registrado()) return false;
    m.CartaoLumbrex = logica.cartao();

    RegCupom cupom;
    if (!ReturnCupom_ByIndexField(cupom, chaveCupom)) return false;
    TransacaoLumbrex t;
    t.cartao = m.CartaoLumbrex;
    t.nsu = logica.nsu;
    t.data = cupom.leia<"DATA">();
    t.hora = cupom.leia<"HORA">();
    t.total = cupom.leia<"TOTAL">();
    ReturnNomeFuncionario_ByIndex(cupom.leia<"VENDEDOR_COD">(), t.vendedor);
    t.cancelado = cupom.leia<"CANCELADO">();
    for (const RegCupomProduto& i : ReturnItensCupom(chaveCupom)) {
        if (i.leia<"CANCELADO">()) continue;
        ItemLumbrex item;
        item.codigoBarras = i.leia<"PRODUTO_CODBARRAS">();
        item.codigoPemu = i.leia<"PRODUTO_CODPEMU">();
        item.descricao = i.leia<"PRODUTO_DESC">();
        item.grupo = GrupoProdutoLumbrex(int(i.leia<"TIPOITEM">()), i.leia<"PRODUTO_COD">(), item.nomeGrupo);
        item.quantidade = i.leia<"QUANTIDADE">();
        item.precoUnitario = i.leia<"PRECO_VENDA">();
        t.itens << item;
    }
    // Every slot that names a known form: a fourth payment is as much part of the sale.
    for (int k = 0; k < 4; ++k) {
        RegFormaPagamento f;
        if (cupom.leia<"FORMAPG_COD">(k) <= 0 || !ReturnFormaPagamento_ByIndex(cupom.leia<"FORMAPG_COD">(k), f)) continue;
        t.pagamentos << PagamentoLumbrex{int(f.leia<"TIPO">()), f.leia<"CODIGOPEMU">(), f.leia<"DESCRICAO">(),
                                         cupom.leia<"VALOR">(k)};
    }
    const int32_t indice = ReturnIndexCliente_ByCodigo(TextoInteiroToValor(m.CartaoLumbrex));
    RegCliente c;
    if (indice <= 0) {
        MostreErro(QStringLiteral("Cliente fidelidade cartão número ") + QString::fromLatin1(PrefixoCartaoLumbrex) +
                   m.CartaoLumbrex + QStringLiteral(" não encontrado."));
        return false;
    }
    if (!ReturnCliente_ByIndex(c, indice)) {
        MostreErro(QStringLiteral("Erro ao retornar informações do cliente código BD ") + QString::number(indice));
        return false;
    }
    t.cliente = ClienteLumbrex{c.leia<"NOME">(), c.leia<"CPF">(), c.leia<"CNPJ">(), c.leia<"IE">(),
                               c.leia<"LOGRADOURO">(), c.leia<"NUMERO">() > 0 ? QString::number(c.leia<"NUMERO">()) : QString(), c.leia<"BAIRRO">(),
                               c.leia<"CEP">(), c.leia<"COMPLEMENTO">(), c.leia<"CIDADE">(), c.leia<"UF">()};
    const QStringList linhas = LinhasTransacaoLumbrex(t);
    const QString nome = IntToStrZeros(3, redeFidelidade().RedeID) + u'-' + ReturnSoDigitos(identificador) + QStringLiteral(".CFT");
    // With a step to note it, the file waits beside the till until the step is noted, then moves in.
    const QString pasta = registrada ? pastaPendente(chaveCupom) : pastaTroca();
    const QString arquivo = caminho(pasta, nome);
    for (;;) {
        // Written whole under another name and moved in: the exchange never reads half a file.
        // Its folder's own entry on the disk too: the step is noted next, and a power cut must
        // not leave it noted with the file gone.
        if (CriePastaSincronizada(pasta) && SaveFileFromStringList(arquivo, linhas) && QFile::exists(arquivo)) {
            if (!registrada) return true;
            registrada();
            EntregueTransacaoLumbrex(chaveCupom);
            return true;
        }
        EmitaBipe();
        if (TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("ATENÇÃO - FIDELIDADE"),
                QStringLiteral("Erro em disco ao criar arquivo contendo a transação do programa de FIDELIDADE efetuada!\r"
                               "Verifique o espaço em disco e tente novamente!\r\rTentar novamente? (se NÃO, a transação "
                               "será automaticamente cancelada)."),
                bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
            return false;
    }
}

bool TransacaoLumbrexPendente(int32_t chaveCupom) {
    // Asked by every closing: most coupons have no folder to list.
    const QString pasta = pastaPendente(chaveCupom);
    return QFileInfo::exists(pasta) && !QDir(pasta).entryList({QStringLiteral("*.CFT")}, QDir::Files).isEmpty();
}

bool EntregueTransacaoLumbrex(int32_t chaveCupom) {
    return EntregueArquivosPendentes(pastaPendente(chaveCupom), pastaTroca(), QStringLiteral("*.CFT"));
}
