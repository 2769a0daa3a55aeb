#include "payment/faturas/tela_pgto_fatura.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "payment/config_pagamento.h"
#include "payment/data_deposito.h"
#include "payment/escolhas_pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

namespace {

void avisoFatura(const char* texto) { TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8(texto)); }

QString rotuloQuantidade(int n, const char* nenhuma, const char* uma, const char* varias) {
    if (n == 0) return QString::fromUtf8(nenhuma);
    return n == 1 ? QString::fromUtf8(uma) : QString::number(n) + QString::fromUtf8(varias);
}

}  // namespace

TelaPgtoFatura::TelaPgtoFatura(int32_t caixa) : caixa_(caixa) {
    DetermineDataDeposito = [](int32_t forma, Valor valor, const QString& base, QString& data, QString& cheques) {
        return DetermineDataDepositoAvulso(forma, data, cheques, valor, base);
    };
}

void TelaPgtoFatura::ClienteEditado() {
    clienteIndice_ = clientePemu_ = 0;
    listaVisivel_ = false;
}

bool TelaPgtoFatura::leiaCliente(int32_t indice) {
    RegCliente c;
    if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) return false;
    clienteIndice_ = indice;
    clientePemu_ = c.leia<"CODIGOPEMU">();
    clienteNome_ = c.leia<"NOME">().trimmed();
    clienteCodigo_ = ValorToTextoLargura(13, c.leia<"CODIGO">());
    return true;
}

void TelaPgtoFatura::ClienteExit(const QString& texto) {
    const QString t = texto.trimmed();
    if (clienteIndice_ > 0 || t.isEmpty()) return;
    const qlonglong n = t.toLongLong();
    if (n > 0 && leiaCliente(ReturnIndexCliente_ByCodigo(Valor::deInteiro(n)))) return;
    leiaCliente(EscolhaCliente(t));
}

void TelaPgtoFatura::CodigoExit(const QString& texto) {
    const qlonglong n = texto.trimmed().toLongLong();
    if (clienteIndice_ > 0 || n <= 0) return;
    leiaCliente(ReturnIndexCliente_ByCodigo(Valor::deInteiro(n)));
}

void TelaPgtoFatura::FuncionarioEditado() {
    funcionarioIndice_ = funcionarioPemu_ = funcionarioId_ = 0;
    funcionarioNome_.clear();
    listaVisivel_ = false;
}

bool TelaPgtoFatura::aferidor(int32_t codigo) const {
    return frmMain().Config.FuncionarioAfericao != 0 && codigo == frmMain().Config.FuncionarioAfericao;
}

bool TelaPgtoFatura::FuncionarioExit(const QString& texto) {
    if (funcionarioIndice_ > 0) return true;
    int32_t codigo = texto.trimmed().toInt();
    const auto escolha = [&]() {
        funcionarioCodigo_.clear();
        RegFuncionario f;
        const int32_t i = EscolhaFuncionarioPagamento(QString());
        codigo = i > 0 && ReturnFuncionario_ByIndex(f, i) ? f.leia<"CODIGO">() : 0;
        return codigo > 0;
    };
    if (codigo <= 0 && !escolha()) return false;
    int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
    while (indice <= 0) {
        if (!escolha()) return false;
        indice = ReturnIndexFuncionario_ByCodigo(codigo);
    }
    funcionarioCodigo_ = IntToStrZeros(3, codigo);
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        avisoFatura("Erro ao Ler Informações do Funcionário Digitado!");
        funcionarioCodigo_.clear();
        return false;
    }
    if (aferidor(codigo)) {
        avisoFatura("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor.");
        funcionarioCodigo_.clear();
        return false;
    }
    funcionarioIndice_ = indice;
    funcionarioPemu_ = f.leia<"CODIGOPEMU">();
    funcionarioId_ = codigo;
    funcionarioNome_ = f.leia<"NOME">().trimmed();
    return true;
}

bool TelaPgtoFatura::Processar() {
    if (clienteIndice_ <= 0) {
        avisoFatura("Selecione um cliente válido!");
        return false;
    }
    if (funcionarioIndice_ <= 0) {
        avisoFatura("Identifique o funcionário responsável!");
        return false;
    }
    marcadas_.clear();
    selecionado_ = multa_ = juros_ = pendente_ = pago_ = Valor();
    qdePendentes_ = qdePagas_ = 0;
    CarregueFaturas(clientePemu_, faturas_);
    for (const FaturaListada& f : std::as_const(faturas_)) {
        if (f.fatura.leia<"PAGAMENTO">() == 0) {
            pendente_ += f.total();
            ++qdePendentes_;
        } else {
            pago_ += f.fatura.leia<"VALOR">();
            ++qdePagas_;
        }
    }
    if (faturas_.isEmpty()) {
        avisoFatura("Nenhuma fatura pendente foi encontrada!");
        return false;
    }
    listaVisivel_ = true;
    pagina_ = 0;
    return true;
}

bool TelaPgtoFatura::marcada(int linha) const {
    return linha >= 0 && linha < faturas_.size() && marcadas_.contains(faturas_[linha].fatura.chave());
}

int TelaPgtoFatura::AlterneMarca(int linha) {
    if (linha < 0 || linha >= faturas_.size()) return linha;
    const FaturaListada& f = faturas_[linha];
    if (marcada(linha)) {
        marcadas_.removeAll(f.fatura.chave());
        selecionado_ -= f.total();
        multa_ -= f.multa;
        juros_ -= f.juros;
    } else if (f.fatura.leia<"PAGAMENTO">() != 0) {
        avisoFatura("Esta fatura já foi paga!");
        return linha;
    } else if (f.fatura.chave() > 0) {
        marcadas_ << f.fatura.chave();
        selecionado_ += f.total();
        multa_ += f.multa;
        juros_ += f.juros;
    }
    return (linha + 1) % int(faturas_.size());
}

bool TelaPgtoFatura::IrParaPagamento() {
    if (marcadas_.isEmpty()) {
        avisoFatura("Selecione uma fatura para recebimento!");
        return false;
    }
    if (selecionado_ <= Valor()) {
        avisoFatura("Valor à ser recebido inválido!");
        return false;
    }
    if (aferidor(funcionarioId_)) {
        avisoFatura("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor.");
        return false;
    }
    // The marks may have changed since: the payment starts from nothing to count twice.
    linhas_.clear();
    pagina_ = 1;
    return true;
}

bool TelaPgtoFatura::FormaExit(const QString& texto) {
    formaEditor_ = formaPemu_ = formaTipo_ = 0;
    formaDescricao_.clear();
    dataEditor_.clear();
    dataEditavel_ = false;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    RegFormaPagamento f;
    const int32_t n = t.toInt();
    // The customer's and the freight vouchers are not a way to pay an invoice.
    const auto oferecida = [&f] {
        const int32_t pemu = f.leia<"CODIGOPEMU">();
        return pemu != CodigoFormaPemu::ValeCliente && pemu != CodigoFormaPemu::ValeFrete;
    };
    if (!(n > 0 && ReturnFormaPagamento_ByCodigo(n, f) && oferecida())) {
        const int32_t indice = EscolhaFormaPagamento(t, false, false, 0);
        if (indice < 0 || !ReturnFormaPagamento_ByIndex(indice, f)) return false;
    }
    formaEditor_ = f.leia<"INDEXFIELD">();
    formaPemu_ = f.leia<"CODIGOPEMU">();
    formaTipo_ = f.leia<"TIPO">();
    formaDescricao_ = f.leia<"DESCRICAO">().trimmed();
    dataEditor_ = SomeDiasData(ReturnDataAtual(), f.leia<"PRAZO">());
    dataEditavel_ = f.leia<"TIPOPRAZO">() != 0;
    return true;
}

Valor TelaPgtoFatura::recebido() const {
    Valor soma;
    for (const LinhaPagamento& l : linhas_) soma += l.registro.valor;
    return soma;
}

Valor TelaPgtoFatura::falta() const { return selecionado_ - recebido(); }

QString TelaPgtoFatura::rotuloFalta() const {
    return falta() > Valor() ? QStringLiteral("Falta receber R$:") : QStringLiteral("Troco R$:");
}

QString TelaPgtoFatura::valorProposto() const {
    return falta() > Valor() ? ValorToTextoMilhar(2, falta()) : QString();
}

bool TelaPgtoFatura::AdicioneLinha(const QString& data, const QString& valorTexto) {
    if (formaEditor_ <= 0) {
        avisoFatura("Informe a forma de pagamento a ser registrada!");
        return false;
    }
    QString d = dataEditavel_ ? AjusteData(data) : dataEditor_;
    if (!DataValida(d)) {
        avisoFatura("Data de liberação inválida!");
        return false;
    }
    if (DataToDiaSerial(d) < ReturnDiaSerialHoje()) {
        avisoFatura("Data de liberação deve ser igual ou superior à data de hoje!");
        return false;
    }
    const Valor valor = TextoToValor(valorTexto.trimmed());
    if (valor <= Valor()) {
        avisoFatura("Valor informado inválido!");
        return false;
    }
    const auto diaUtil = [](QString& data) {
        if (FimDeSemana(data, true) &&
            TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("Dia não útil"),
                                             QString::fromUtf8("Deseja transferir a data de liberação para o próximo dia útil?"),
                                             bdSim | bdNao, mrYes, 0, 0, 0) == mrYes)
            data = AdieFimDeSemana(data);
    };
    diaUtil(d);
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(formaEditor_, f)) {
        avisoFatura("Erro ao ler informações da forma de pagamento selecionada!");
        return false;
    }
    // The cheque kinds: the deposit date from the release date and the cheque's data; given up,
    // the line is not added.
    QString cheque, dica;
    if (const int tipo = f.leia<"TIPO">(); tipo == 2 || tipo == 3) {
        QString deposito;
        if (!DetermineDataDeposito || !DetermineDataDeposito(formaEditor_, valor, d, deposito, cheque)) return false;
        if (DataValida(deposito)) {
            diaUtil(deposito);
            d = deposito;
        }
        if (!cheque.isEmpty()) dica = QString::fromUtf8("Informações sobre o cheque");
    }
    linhas_ << LinhaPagamento{{formaEditor_, formaPemu_, formaTipo_, valor, d, cheque}, formaDescricao_, dica};
    formaEditor_ = formaPemu_ = formaTipo_ = 0;
    formaDescricao_.clear();
    dataEditor_.clear();
    dataEditavel_ = false;
    return true;
}

void TelaPgtoFatura::RemovaLinha(int linha) {
    if (linha >= 0 && linha < linhas_.size()) linhas_.removeAt(linha);
}

QString TelaPgtoFatura::rotuloPendentes() const {
    return rotuloQuantidade(qdePendentes_, "Nenhuma fatura pendente", "1 fatura pendente totalizando R$",
                            " faturas pendentes totalizando R$");
}

QString TelaPgtoFatura::rotuloPagas() const {
    return rotuloQuantidade(qdePagas_, "Nenhuma fatura paga", "1 fatura paga totalizando R$", " faturas pagas totalizando R$");
}

QString TelaPgtoFatura::rotuloSelecionadas() const {
    return rotuloQuantidade(int(marcadas_.size()), "Nenhuma fatura selecionada para pagamento.",
                            "1 fatura selecionada totalizando R$", " faturas selecionadas totalizando R$");
}

void TelaPgtoFatura::Receber() {
    if (recebendo_ || pagina_ != 1) return;
    const Valor r = recebido();
    if (r < selecionado_) {
        avisoFatura("Valor declarado inferior ao valor À RECEBER!");
        return;
    }
    if (r > selecionado_) {
        avisoFatura("O recebimento de fatura NÃO permite troco em forma de pagamento diferente de dinheiro! Se o pagamento "
                    "for em dinheiro, informe a quantia exata para pagamento!");
        return;
    }
    if (TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("ATENÇÃO"), QStringLiteral("Confirma o pagamento?"), bdSim | bdNao,
                                         mrNo, 0, 0, 0) != mrYes)
        return;
    RecebimentoFatura pedido;
    pedido.caixa = caixa_;
    pedido.funcionario = funcionarioIndice_;
    pedido.funcionarioPemu = funcionarioPemu_;
    pedido.cliente = clienteIndice_;
    pedido.clientePemu = clientePemu_;
    pedido.faturas = marcadas_;
    for (const LinhaPagamento& l : std::as_const(linhas_)) pedido.linhas << l.registro;
    // Input stays off while it records: one press, one receipt.
    recebendo_ = true;
    recibo_ = RegistreRecebimentoFatura(pedido);
    recebendo_ = false;
    if (recibo_ <= 0) return;
    if (!configPagamento().SemComprovanteFatura) ImprimaReciboFatura(recibo_, pedido.linhas);
    fechada_ = true;
}
