#include "payment/vales/tela_emissao_vales.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "payment/troco/relacionamento_troco.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"

namespace {

QString digitosEmissao(const QString& texto) {
    QString r;
    for (const QChar c : texto)
        if (c.isDigit()) r += c;
    return r;
}

}  // namespace

TelaEmissaoValeCompra::TelaEmissaoValeCompra(int32_t caixa, QString descricaoCaixa) {
    dados_.caixa = caixa;
    dados_.descricaoCaixa = std::move(descricaoCaixa);
    Novo();
    RegCupom ultimo;
    if (ReturnUltimoCupom_ByPDV(frmMain().NumeroPDV, ultimo)) numeroCupom_ = QString::number(ultimo.leia<"NUMERO_COO">());
}

TelaEmissaoValeCompra TelaEmissaoValeCompra::ParaTrocaValores(int32_t caixa, QString descricaoCaixa) {
    TelaEmissaoValeCompra t(caixa, std::move(descricaoCaixa));
    t.trocaValores_ = true;
    t.numeroCupom_.clear();
    return t;
}

void TelaEmissaoValeCompra::Novo() {
    codigo_.clear();
    senha_.clear();
    numeroCupom_.clear();
    esquecaCupom();
    const int32_t caixa = dados_.caixa;
    const QString descricao = dados_.descricaoCaixa;
    dados_ = DadosEmissaoVale();
    dados_.caixa = caixa;
    dados_.descricaoCaixa = descricao;
    dados_.validadeDe = ReturnDataAtual();
    dados_.validadeAte = SomeDiasData(dados_.validadeDe, 180);
}

void TelaEmissaoValeCompra::CodigoFuncionarioExit(const QString& codigo) {
    dados_.funcionarioNome.clear();
    dados_.funcionarioPemu = 0;
    dados_.funcionarioIndice = -1;
    senha_.clear();
    RegFuncionario f;
    int32_t indice = -1;
    if (!FuncionarioValeCompra(codigo, codigo_, f, indice)) return;
    dados_.funcionarioNome = f.leia<"NOME">().trimmed();
    dados_.funcionarioPemu = f.leia<"CODIGOPEMU">();
    dados_.funcionarioIndice = indice;
}

void TelaEmissaoValeCompra::esquecaCupom() {
    cupom_ = 0;
    total_ = troco_ = Valor();
    pagamentos_.clear();
    dados_.cupom = 0;
}

void TelaEmissaoValeCompra::NumeroCupomExit(const QString& numero) {
    const int32_t n = numero.trimmed().toInt();
    if (QString::number(n) != numeroCupom_ || n <= 0) esquecaCupom();
    numeroCupom_ = n > 0 ? QString::number(n) : QString();
    if (n <= 0 || cupom_ > 0) return;
    const int32_t pdv = frmMain().NumeroPDV;
    const int32_t hoje = ReturnDiaSerialHoje();
    RegCupom c;
    bool achado = false;
    for (int32_t dia = hoje; dia >= hoje - 2 && !achado; --dia) {
        QStringList chaves;
        achado = ListeCupons_ByNumero(chaves, dia, pdv, n) && ReturnCupom_ByIndexField(c, chaves.first().toInt());
    }
    if (!achado) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Cupom fiscal nº ") + QString::number(n) +
                                            QStringLiteral(" NÃO encontrado!"));
        numeroCupom_.clear();
        return;
    }
    if (CupomPermiteVale(c)) ExibaCupom(c);
}

bool TelaEmissaoValeCompra::CupomPermiteVale(const RegCupom& c) {
    RegCupomDA da;
    if (ReturnCupomDadosAdicionais(c.chave(), da)) {
        // Also a coupon whose issue was started and never confirmed: the server may hold vouchers for it.
        if (da.leia<"CONTRAVALE">() != 0) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rJá foram emitidos VALES para o cupom fiscal informado!"));
            numeroCupom_.clear();
            return false;
        }
        if (da.leia<"VALE_RECEBIDO">() == 1) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Já foi emitido troco para o cupom fiscal informado!"));
            numeroCupom_.clear();
            return false;
        }
    }
    if (c.leia<"COD_CAIXA">() != dados_.caixa) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Este cupom fiscal NÃO foi emitido no caixa selecionado!"));
        return false;
    }
    if (CupomPossuiRelacionamentoTroco(c.chave())) {
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("ATENÇÃO\r\rJá existe cheque-troco relacionado para o cupom fiscal informado!"));
        numeroCupom_.clear();
        return false;
    }
    return true;
}

void TelaEmissaoValeCompra::ExibaCupom(const RegCupom& c) {
    cupom_ = c.chave();
    dados_.cupom = cupom_;
    pagamentos_.clear();
    Valor pago;
    for (int k = 0; k < 4; ++k) {
        RegFormaPagamento f;
        const int32_t forma = c.leia<"FORMAPG_COD">(k);
        if (forma < 0 || !ReturnFormaPagamento_ByIndex(forma, f)) continue;
        pagamentos_ << qMakePair(f.leia<"DESCRICAO">().trimmed(), c.leia<"VALOR">(k));
        pago += c.leia<"VALOR">(k);
    }
    total_ = c.leia<"TOTAL">();
    troco_ = pago - total_;
    dados_.total = troco_;
    DocumentoExit(c.leia<"CPFCNPJ">());
    dados_.nome = c.leia<"CLIENTE_NOME">().trimmed().left(45);
}

void TelaEmissaoValeCompra::DocumentoExit(const QString& documento) {
    const QString digitos = digitosEmissao(documento).left(14);
    dados_.documento = CPFCNPJValido(digitos) ? FormateCPFCNPJ(digitos) : QString();
}

void TelaEmissaoValeCompra::ValorExit(const QString& valor) {
    dados_.total = TextoToValor(valor);
    if (dados_.total.bruto() <= 0 && !trocaValores_) dados_.total = troco_;
}

void TelaEmissaoValeCompra::Validade(const QString& de, const QString& ate) {
    dados_.validadeDe = AjusteData(de);
    dados_.validadeAte = AjusteData(ate);
}

QString TelaEmissaoValeCompra::consumo() const { return ValorToTextoMilhar(2, total_); }
QString TelaEmissaoValeCompra::troco() const { return ValorToTextoMilhar(2, troco_); }
QString TelaEmissaoValeCompra::valor() const { return ValorToTextoMilhar(2, dados_.total); }

QString TelaEmissaoValeCompra::rotuloDocumento() const {
    const QString tipo = ReturnTipoDocumento(digitosEmissao(dados_.documento));
    return tipo.isEmpty() ? QStringLiteral("CPF/CNPJ") : tipo;
}

QString TelaEmissaoValeCompra::dias() const {
    const int32_t a = DataToDiaSerial(dados_.validadeDe), b = DataToDiaSerial(dados_.validadeAte);
    if (a <= 0 || b < a || b - a > 740) return {};
    const int n = ReturnDiasEntreDatas(dados_.validadeDe, dados_.validadeAte) + 1;
    return QStringLiteral("válido por ") + QString::number(n) + QStringLiteral(" dia") + (n > 1 ? QStringLiteral("s") : QString());
}

void TelaEmissaoValeCompra::Emitir() {
    if (emitindo_) return;
    QString mensagem;
    if (dados_.funcionarioIndice < 0 || dados_.funcionarioNome.isEmpty())
        mensagem = QStringLiteral("Informe seu código de identificação!");
    else if (senha_.isEmpty() || !ConfiraSenhaFuncionario(dados_.funcionarioIndice, senha_))
        mensagem = QStringLiteral("Senha de acesso inválida!");
    else if (cupom_ <= 0 && !trocaValores_)
        mensagem = QStringLiteral("Informe o número do cupom que será emitido o vale!");
    else
        mensagem = ConfiraDadosVale(dados_, trocaValores_ ? Valor::deBruto(-1) : troco_);
    if (!mensagem.isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(mensagem);
        return;
    }
    if (trocaValores_) {
        linhaPendente_ = LinhaValePendente(dados_);
        emitida_ = fechada_ = true;
        return;
    }
    EmitaBipe();
    const QString pergunta =
        dados_.parcelas == 1
            ? QStringLiteral("Confirma a emissão de 1 vale no valor de R$ ") + valor() + '?'
            : QStringLiteral("Confirma a emissão de ") + QString::number(dados_.parcelas) +
                  QStringLiteral(" vales totalizando R$ ") + valor() + '?';
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), pergunta, bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return;
    // Input stays off until the request ends: one press, one issue.
    emitindo_ = true;
    emitida_ = EmitaValesCompra(dados_, vales_);
    emitindo_ = false;
    if (emitida_) fechada_ = true;
}
