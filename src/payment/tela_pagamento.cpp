#include "partners/correntista/transacoes_correntista.h"
#include "payment/tela_pagamento.h"

#include "common/campos.h"
#include "common/dialogs/calculadora.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/venda_aberta.h"
#include "payment/config_pagamento.h"
#include "payment/data_deposito.h"
#include "payment/escolhas_pagamento.h"
#include "payment/vales/recebimento_vales.h"
#include "registry/employees/funcionarios.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <algorithm>

namespace {

QString textoValor(Valor v) { return ValorToTextoMilhar(2, v); }

bool tefLigada() {
    CaminhoCartao* caminho = caminhoCartao();
    return frmMain().TEFDedicadaAtiva || (caminho && caminho->discadaAtiva());
}

}  // namespace

TelaPagamento::TelaPagamento(ContextoPagamento& contexto) : c_(contexto) {
    quantidadeFormas_ = std::clamp(c_.quantidadeFormas, 1, 4);
    totalGeral_ = c_.subTotal;
    descAcres_ = ajusteInicial_ = c_.descAcres;
    definaTotal(c_.subTotal + c_.descAcres);
    codVendedor_ = c_.vendedorCodigo;
    vendedorNome_ = c_.vendedorNome;
    vendedorIndice_ = c_.vendedorIndice;
    informacao_ = c_.informacaoComplementar;
    modelo_ = QStringLiteral("COMPLETO");
    resultado_.vendedorCodigo = c_.vendedorCodigo;
    resultado_.vendedorNome = c_.vendedorNome;
    resultado_.vendedorIndice = c_.vendedorIndice;
    resultado_.informacaoComplementar = c_.informacaoComplementar;
}

// --- Showing ---------------------------------------------------------------------------------

void TelaPagamento::FormShow() {
    CaminhoCartao* caminho = caminhoCartao();
    if (caminho && caminho->discadaAtiva()) caminho->recuperePendentes();
    AtualizeTroco();
    monteListaFormas();
    RegFormaPagamento vale;
    if (ReturnFormaValeCliente(vale)) {
        formaValeCliente_ = vale.chave();
        descricaoValeCliente_ = vale.leia<"DESCRICAO">().trimmed();
        const ClientePagamento& cliente = c_.cliente;
        if (configPagamento().PrecoEspecialCorrentistaSoAPrazo && c_.notaPrazoObrigatoria && cliente.identificado && cliente.tipo == 0 &&
            cliente.comPrecosEspeciais)
            l(1).textoForma = descricaoValeCliente_;
    }
    focalize(Campo::Forma1);
    selecione(Campo::Forma1);
    if (c_.modoContaCliente || configPagamento().RegistrarResponsavelComoVendedor) {
        codVendedor_ = c_.responsavelCodigo;
        vendedorNome_ = c_.responsavelNome;
        vendedorIndice_ = c_.responsavelIndice;
        resultado_.vendedorCodigo = codVendedor_;
        resultado_.vendedorNome = vendedorNome_;
        resultado_.vendedorIndice = vendedorIndice_;
    }
    // A sale paid on a handheld terminal takes only the payments made there: closing it in cash
    // as well would record a card sale as cash.
    timerDinheiro_ = c_.emissaoAutomatica && c_.formaPagamentoDefinida <= 0 && !c_.documentoQuitadoPOS;
    timerPreDefinida_ = c_.formaPagamentoDefinida > 0;
    if (timerPreDefinida_) bloqueio_.emplace();
    timerVale_ = !c_.documentoQuitadoPOS && configPagamento().ObrigarValeClienteIdentificado;
    const ConfigPagamento& cfg = configPagamento();
    serieDVisivel_ = cfg.SeriedNoModoNormal && frmMain().PortaECF > 0 && !frmMain().ModoDFe() &&
                     cfg.SenhaSerieDAtiva && !cfg.SenhaSerieD.isEmpty();
    modeloVisivel_ = frmMain().ModoDFe();
    consumidorVisivel_ = !c_.documentoQuitadoPOS && !c_.cliente.identificado && c_.consultaDadosConsumidor;
    static const char* const modelos[] = {"RESUMIDO", "COMPLETO", "NENHUM"};
    if (c_.modeloComprovante >= 0 && c_.modeloComprovante <= 2) modelo_ = QLatin1String(modelos[c_.modeloComprovante]);
}

// --- Fields and focus ------------------------------------------------------------------------

int TelaPagamento::linhaDe(Campo campo) {
    if (ehForma(campo)) return int(campo) - int(Campo::Forma1) + 1;
    if (ehValor(campo)) return int(campo) - int(Campo::Valor1) + 1;
    return 0;
}

QString TelaPagamento::texto(Campo campo) const {
    if (ehForma(campo)) return l(linhaDe(campo)).textoForma;
    if (ehValor(campo)) return l(linhaDe(campo)).textoValor;
    switch (campo) {
    case Campo::CodVendedor: return codVendedor_;
    case Campo::InformacaoComplementar: return informacao_;
    case Campo::NumeroSerieD: return numeroSerieD_;
    case Campo::ModeloComprovante: return modelo_;
    default: return {};
    }
}

bool TelaPagamento::somenteLeitura(Campo campo) const {
    if (ehForma(campo)) return l(linhaDe(campo)).formaSomenteLeitura;
    if (ehValor(campo)) return l(linhaDe(campo)).valorSomenteLeitura;
    return campo == Campo::ModeloComprovante;
}

void TelaPagamento::digite(Campo campo, const QString& texto) {
    if (fechada_ || somenteLeitura(campo)) return;
    if (selecionado_ == campo) selecionado_ = Campo::Nenhum;
    if (ehForma(campo)) {
        // Any key in a payment-form field turns the dedicated TEF on: a card form of
        // communication 1 goes through it from then on.
        frmMain().TEFDedicadaAtiva = true;
        l(linhaDe(campo)).textoForma = texto.toUpper().left(MaximoForma);
    } else if (ehValor(campo)) {
        Linha& linha = l(linhaDe(campo));
        linha.textoValor = texto.left(MaximoValor);
        linha.valorModificado = true;
    } else if (campo == Campo::CodVendedor) {
        codVendedor_ = texto.left(MaximoVendedor);
        vendedorNome_.clear();
    } else if (campo == Campo::InformacaoComplementar) {
        informacao_ = texto.left(MaximoInformacao);
    } else if (campo == Campo::NumeroSerieD) {
        QString digitos;
        for (QChar ch : texto)
            if (ch.isDigit()) digitos += ch;
        numeroSerieD_ = digitos.left(MaximoSerieD);
    }
}

void TelaPagamento::focalize(Campo campo) {
    if (fechada_) return;
    // A move asked while a field is being left wins over the one that made it leave.
    if (emSaida_) {
        destinoPendente_ = campo;
        return;
    }
    if (campo == foco_) return;
    const Campo antigo = foco_;
    emSaida_ = true;
    destinoPendente_ = campo;
    saia(antigo);
    emSaida_ = false;
    if (fechada_) return;
    foco_ = destinoPendente_;
    entre(foco_);
}

void TelaPagamento::entre(Campo campo) {
    if (ehForma(campo)) FormaEnter(linhaDe(campo));
    else if (ehValor(campo)) ValorEnter(linhaDe(campo));
    else if (campo == Campo::CodVendedor) vendedorAnterior_ = codVendedor_;
}

void TelaPagamento::saia(Campo campo) {
    if (ehValor(campo)) ValorExit(linhaDe(campo));
    else if (campo == Campo::CodVendedor) CodVendedorExit();
    else if (campo == Campo::InformacaoComplementar) resultado_.informacaoComplementar = informacao_;
}

void TelaPagamento::Enter() {
    if (fechada_) return;
    const Campo campo = foco_;
    if (ehForma(campo)) {
        FormaKeyEnter(linhaDe(campo));
    } else if (ehValor(campo)) {
        // Enter in a value runs its exit handler; the focus goes where the handler sends it.
        emSaida_ = true;
        destinoPendente_ = campo;
        ValorExit(linhaDe(campo));
        emSaida_ = false;
        if (fechada_ || destinoPendente_ == foco_) return;
        foco_ = destinoPendente_;
        entre(foco_);
    } else if (campo == Campo::CodVendedor || campo == Campo::InformacaoComplementar ||
               campo == Campo::NumeroSerieD || campo == Campo::ModeloComprovante) {
        focalize(Campo::btnOk);
    } else if (campo == Campo::btnOk) {
        btnOkClick();
    }
}

// --- Payment-form fields ----------------------------------------------------------------------

void TelaPagamento::FormaEnter(int linha) {
    l(linha).dados.dataDeposito.clear();
    if (linha >= 2 && c_.formaPagamentoDefinida > 0) {
        l(linha).textoForma = l(1).textoForma;
        l(linha).dados.formaPg = l(1).dados.formaPg;
        l(linha).dica = l(1).dica;
        l(linha).dados.descricaoFiscal = l(1).dados.descricaoFiscal;
        if (linha == 2 && c_.documentoQuitadoPOS) l(linha).textoValor.clear();
        focalize(valor(linha));
        return;
    }
    if (linha == 2) {
        if (formaValeFrete_ >= 0 && l(1).dados.formaPg == formaValeFrete_) {
            MostreMensagem(QStringLiteral("ATENÇÃO\r\rNão é possível fazer pagamento parcial do cupom fiscal "
                                          "utilizando-se a modalidade \"VALE-FRETE\"!"));
            Reinicie();
            focalize(Campo::Forma1);
        } else if (l(1).textoForma.isEmpty()) {
            Reinicie();
            focalize(Campo::Forma1);
        }
    } else if (linha >= 3 && l(linha - 1).textoForma.isEmpty()) {
        Reinicie();
        focalize(forma(linha - 1));
    }
}

void TelaPagamento::FormaKeyEnter(int linha) {
    Linha& ln = l(linha);
    if (ln.formaSomenteLeitura) {
        focalize(valor(linha));
        return;
    }
    const QString texto = ln.textoForma.trimmed();
    if (!texto.isEmpty() && SoDigitos(texto)) aceiteCodigo(linha, texto);
    else aceiteEscolha(linha);
}

bool TelaPagamento::formaTEF(const RegFormaPagamento& f) const {
    const int comunicacao = f.leia<"COMUNICACAO">();
    return FormaPagamentoCartao(f.leia<"TIPO">()) && comunicacao >= 1 && comunicacao <= 4;
}

bool TelaPagamento::linhaTEFRecusada(const RegFormaPagamento& f) {
    ConfiraLinhaTEF();
    if (!tefLigada() || !FormaPagamentoCartao(f.leia<"TIPO">()) || f.leia<"COMUNICACAO">() == 0 || !temLinhaTEF_)
        return false;
    MostreMensagem(QStringLiteral(
        "ATENÇÃO: Apenas uma forma de pagamento com Transferência Eletrônica (TEF) poderá ser registrada!"));
    return true;
}

bool TelaPagamento::aceiteCodigo(int linha, const QString& texto) {
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), f)) {
        MostreMensagem(QStringLiteral("Nenhuma forma de pagamento com este código foi encontrada!"));
        selecione(forma(linha));
        return false;
    }
    if (!ValideFormaPgReservada(f, true)) {
        selecione(forma(linha));
        return false;
    }
    if (linha >= 2 && f.leia<"CODIGOPEMU">() == CodigoFormaPemu::ValeFrete) {
        MostreMensagem(QStringLiteral(
            "A forma de pagamento \"VALE-FRETE\" não pode ser utilizada com outras formas de pagamento!"));
        selecione(forma(linha));
        return false;
    }
    if (linhaTEFRecusada(f) || !regrasCliente(linha, f)) {
        selecione(forma(linha));
        return false;
    }
    aceite(linha, f);
    return true;
}

bool TelaPagamento::regrasCliente(int linha, const RegFormaPagamento& f) {
    const ClientePagamento& cliente = c_.cliente;
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    // With the distributor's card the first line's customer is the one the card names.
    if (linha == 1 && configCorrentista().ModuloVarnelAtivo) return true;
    QString recusa;
    if (cliente.identificado) {
        if (codigo == CodigoFormaPemu::ValeCliente && cliente.tipo != 0)
            recusa = QStringLiteral("Esta forma de pagamento só pode ser utilizada para clientes CORRENTISTAS!");
        else if (codigo == CodigoFormaPemu::ValeCliente && cliente.bloqueado && !c_.documentoQuitadoPOS)
            recusa = QStringLiteral("CLIENTE BLOQUEADO! Venda à prazo NÃO permitida!");
        else if (codigo == CodigoFormaPemu::ValeFrete && cliente.tipo != 1)
            recusa = QStringLiteral("Esta forma de pagamento só pode ser utilizada para clientes VALE-FRETE!");
    } else if (codigo == CodigoFormaPemu::ValeCliente) {
        recusa = QStringLiteral("Esta forma de pagamento só pode ser utilizada para clientes CORRENTISTAS!");
    }
    if (recusa.isEmpty()) return true;
    MostreMensagem(recusa);
    return false;
}

void TelaPagamento::aceiteEscolha(int linha) {
    const ClientePagamento& cliente = c_.cliente;
    const bool ofereceVale = cliente.identificado && cliente.tipo == 0 && !cliente.bloqueado;
    const int32_t escolha = EscolhaFormaPagamento(l(linha).textoForma, ofereceVale, linha == 1, cliente.convenio);
    l(linha).dados.formaPg = escolha;
    if (escolha == -1) {
        l(linha).textoForma.clear();
        l(linha).dica.clear();
        l(linha).textoValor.clear();
        return;
    }
    RegFormaPagamento f;
    if (!ReturnFormaPagamento_ByIndex(escolha, f)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações da forma de pagamento selecionada!"));
        l(linha).dados.formaPg = -1;
        return;
    }
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    bool aceita = true;
    if (!ValideFormaPgReservada(f, true)) {
        selecione(forma(linha));
        aceita = false;
    } else if (linhaTEFRecusada(f)) {
        aceita = false;
    } else if (codigo == CodigoFormaPemu::ValeCliente && !cliente.identificado) {
        MostreMensagem(QStringLiteral(
            "Esta forma de pagamento só pode ser utilizada quando o cliente é identificado no cupom fiscal!"));
        aceita = false;
    } else if (linha >= 2 && codigo == CodigoFormaPemu::ValeCliente) {
        MostreInformacao(QStringLiteral("O pagamento com vale só poderá ser feito com o valor total do cupom fiscal!"));
        aceita = false;
    }
    if (!aceita) {
        l(linha).dados.formaPg = -1;
        return;
    }
    aceite(linha, f);
}

void TelaPagamento::aceite(int linha, const RegFormaPagamento& f) {
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    if (codigo == CodigoFormaPemu::ValeFrete) formaValeFrete_ = f.chave();
    if (codigo == CodigoFormaPemu::ValeCompra) formaContraVale_ = f.chave();
    Linha& ln = l(linha);
    ln.dados.formaPg = f.chave();
    QString descricao = f.leia<"DESCRICAO">().trimmed();
    if (linha == 1 && codigo == CodigoFormaPemu::ValeCliente && c_.cliente.identificado && c_.cliente.convenio > 0)
        descricao = NomeConvenio(c_.cliente.convenio).left(20);
    ln.textoForma = descricao;
    ln.dica = f.leia<"DESCRICAOFISCAL">().trimmed();
    ln.dados.descricaoFiscal = ln.dica;
    selecionado_ = Campo::Nenhum;
    apliqueDescontoFormas();
    ln.textoValor.clear();
    if (!(linha == 1 && f.chave() == formaContraVale_)) {
        if (foco_ == valor(linha)) ValorEnter(linha);
        else focalize(valor(linha));
    }
    AtualizeTroco();
    if (f.leia<"NAOACEITATROCO">()) naoPermiteTroco_ = true;
    if (tefLigada() && formaTEF(f)) {
        temLinhaTEF_ = true;
        comunicacaoTEF_ = f.leia<"COMUNICACAO">();
    }
    if (f.leia<"TIPO">() == 10 && f.leia<"COMUNICACAO">() == 5) temCarteiraDigital_ = true;
    // The purchase-voucher line opens its receipt on entering the value, once the line is set up.
    if (linha == 1 && f.chave() == formaContraVale_) focalize(valor(linha));
}

void TelaPagamento::monteListaFormas() {
    formasListadas_.clear();
    const ClientePagamento& cliente = c_.cliente;
    const bool valeCliente = cliente.identificado && cliente.tipo == 0 && !cliente.bloqueado;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
        const int32_t codigo = f.leia<"CODIGOPEMU">();
        if (f.leia<"DELETED">() || codigo == CodigoFormaPemu::NuncaOferecida ||
            (codigo == CodigoFormaPemu::ValeCliente && !valeCliente) || reservadaPOS(f))
            return false;
        FormaListada forma;
        forma.descricao = f.leia<"DESCRICAO">().trimmed();
        if (codigo == CodigoFormaPemu::ValeCliente && cliente.convenio > 0)
            forma.descricao = NomeConvenio(cliente.convenio).left(20);
        forma.codigo = IntToStrZeros(3, f.leia<"CODIGOID">());
        forma.indice = f.chave();
        formasListadas_ << forma;
        return false;
    });
}

bool FormaReservadaPOS(const RegFormaPagamento& f, bool documentoQuitadoPOS) {
    const ConfigPagamento& cfg = configPagamento();
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    return cfg.FormasReservadasPOS && !documentoQuitadoPOS &&
           (f.leia<"CODIGOREDECARTAO">().bruto() > 0 ||
            (codigo != 0 && (codigo == cfg.FormaPadraoDebitoPOS || codigo == cfg.FormaPadraoCreditoPOS)));
}

bool ValideFormaPgReservada(const RegFormaPagamento& f, bool avisar, bool documentoQuitadoPOS,
                            const QString& responsavelCodigo) {
    const ConfigPagamento& cfg = configPagamento();
    const int32_t codigo = f.leia<"CODIGOPEMU">();
    const auto recuse = [&] {
        if (avisar)
            MostreErro(QStringLiteral("ATENÇÃO\rEsta forma de pagamento foi configurada para NÃO ser aceita neste PDV!"));
        return false;
    };
    if (cfg.TrocaValoresAtiva && codigo == 1003) return recuse();
    if (FormaReservadaPOS(f, documentoQuitadoPOS)) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("Forma de pagamento"),
            QStringLiteral("O sistema está configurado para NÃO permitir a utilização da forma de pagamento \"") +
                f.leia<"DESCRICAO">().trimmed() +
                QStringLiteral("\" MANUALMENTE. Ela está RESERVADA para a utilização automática via POS PEMU.") +
                QStringLiteral("\rPor favor, selecione uma outra forma de pagamento."),
            bdOk, mrOk, 0, 0, 0);
        return false;
    }
    if (cfg.CodigosRecusadosTerminal.contains(codigo)) return recuse();
    if (cfg.CodigosReservadosResponsavel.contains(codigo) &&
        !TfrmSenha_Func::PecaSenhaFuncionario(TextoToInteiro(responsavelCodigo))) {
        MostreErro(QStringLiteral("ATENÇÃO\rForma de pagamento de uso EXCLUSIVO do responsável pelo caixa!"));
        return false;
    }
    return true;
}

bool TelaPagamento::reservadaPOS(const RegFormaPagamento& f) const {
    return FormaReservadaPOS(f, c_.documentoQuitadoPOS);
}

bool TelaPagamento::ValideFormaPgReservada(const RegFormaPagamento& f, bool avisar) {
    return ::ValideFormaPgReservada(f, avisar, c_.documentoQuitadoPOS, c_.responsavelCodigo);
}

void TelaPagamento::ConfiraLinhaTEF() {
    bool alguma = false;
    for (int n = 1; n <= 4; ++n) {
        RegFormaPagamento f;
        if (l(n).dados.formaPg >= 1 && ReturnFormaPagamento_ByIndex(l(n).dados.formaPg, f)) {
            const int comunicacao = f.leia<"COMUNICACAO">();
            alguma = alguma || (comunicacao >= 1 && comunicacao <= 4);
        }
    }
    if (!alguma) temLinhaTEF_ = false;
}

QList<int32_t> TelaPagamento::CodigosFormasEscolhidas() const {
    QList<int32_t> codigos;
    for (int n = 1; n <= 4; ++n) {
        RegFormaPagamento f;
        if (l(n).dados.formaPg >= 0 && ReturnFormaPagamento_ByIndex(l(n).dados.formaPg, f))
            codigos << f.leia<"CODIGOPEMU">();
    }
    return codigos;
}

// --- Value fields -----------------------------------------------------------------------------

void TelaPagamento::ValorEnter(int linha) {
    for (int n = 1; n <= linha; ++n) {
        if (l(n).textoForma.isEmpty()) {
            Reinicie();
            return;
        }
    }
    Linha& ln = l(linha);
    if (TextoToValor(ln.textoValor).bruto() <= 0) {
        recalculePrecoEspecial(linha, true);
        ln.textoValor = textoValor(total_ - SomeValores());
        ln.valorModificado = true;
    }
    if (formaContraVale_ >= 0 && ln.dados.formaPg == formaContraVale_) {
        const Valor receber = total_ - (SomeValores() - TextoToValor(ln.textoValor));
        const int32_t caixa = c_.tela ? c_.tela->caixa() : 0;
        const RecebimentoValesVenda r = RecebaValesCompra(
            caixa, c_.descricaoCaixa.isEmpty() ? QStringLiteral("TURNO ???") : c_.descricaoCaixa, receber,
            IdentificadorVendaAberta());
        if (r.total.bruto() <= 0) {
            reiniciando_ = true;
            focalize(Campo::CodVendedor);
            Reinicie();
            return;
        }
        ln.textoValor = textoValor(r.total);
        ln.valorModificado = true;
        RegFuncionario f;
        if (TextoToInteiro(codVendedor_) <= 0 && ReturnFuncionario_ByIndex(f, r.funcionarioIndice)) {
            codVendedor_ = IntToStrZeros(3, f.leia<"CODIGO">());
            vendedorNome_ = f.leia<"NOME">().trimmed();
            vendedorIndice_ = r.funcionarioIndice;
            resultado_.vendedorCodigo = codVendedor_;
            resultado_.vendedorNome = vendedorNome_;
            resultado_.vendedorIndice = vendedorIndice_;
        }
        if (linha == 1) resultado_.trocoValeDinheiro = r.trocoDinheiro;
        resultado_.comprovanteVales = r.comprovante;
        ValorExit(linha);
        btnOkClick();
        return;
    }
    selecione(valor(linha));
}

void TelaPagamento::ValorExit(int linha) {
    Linha& ln = l(linha);
    if (reiniciando_ || ln.valorSomenteLeitura) return;
    const bool editado = ln.valorModificado;
    if (linha == 1 && !processeSaidaValor_) return;
    if (linha >= 2 && ln.dados.formaPg < 0) return;
    if (linha >= 3 && !ln.valorModificado) return;
    ln.textoValor = FormateTextoMilhar(ln.textoValor, 2);
    const Valor v = TextoToValor(ln.textoValor);
    if (v.bruto() <= 0) {
        if (linha == 1) {
            if (c_.formaPagamentoDefinida <= 0) Reinicie();
        } else {
            ln.dados.formaPg = -1;
        }
        focalize(forma(linha));
        selecione(forma(linha));
        return;
    }
    if (linha == 1 && formaValeCliente_ >= 0 && ln.dados.formaPg == formaValeCliente_ && c_.cliente.convenio > 0 &&
        convenios_.isEmpty()) {
        QString texto;
        const bool aceito =
            c_.servicos.informeConvenio
                ? c_.servicos.informeConvenio(c_.cliente.convenio, v, texto)
                : (MostreErro(QStringLiteral("ATENÇÃO\rA identificação do cartão do convênio não está disponível neste PDV!")),
                   false);
        if (!aceito) {
            Reinicie();
            focalize(Campo::Forma1);
            selecione(Campo::Forma1);
            return;
        }
        convenios_ << texto;
    }
    const QString totalCheques = ReturnCampo(5, DelimitadorCampos, ln.dados.dadosCheque);
    const bool mesmoValor = linha == 1 ? TextoToValor(totalCheques) == v : totalCheques == ln.textoValor;
    if (ln.dados.dataDeposito.isEmpty() || !(totalCheques.isEmpty() || mesmoValor)) {
        QString data, parceiro, cheques, resultadoCheques;
        if (!DetermineDataDeposito(ln.dados.formaPg, data, parceiro, cheques, v, c_, &resultadoCheques)) {
            if (resultadoCheques == u"99") processeSaidaValor_ = false;
            if (linha == 1) {
                if (processeSaidaValor_) Reinicie();
                focalize(Campo::Forma1);
                selecione(Campo::Forma1);
                processeSaidaValor_ = true;
            } else {
                ln.dados.formaPg = -1;
                focalize(forma(linha));
                selecione(forma(linha));
            }
            return;
        }
        ln.dados.dataDeposito = data;
        if (configPagamento().PermitirMudancaDataDeposito) {
            ln.rotuloData = data;
            ln.dataVisivel = true;
        }
        if (!cheques.isEmpty()) ln.dados.dadosCheque = cheques;
        if (!parceiro.isEmpty()) ln.dados.dadosParceiro = parceiro;
    }
    // The lines in use priced again at their forms' special prices, the last taking the rest.
    if (editado) {
        int ultima = 1;
        while (ultima < quantidadeFormas_ && l(ultima + 1).dados.formaPg >= 0 && !l(ultima + 1).textoForma.isEmpty())
            ++ultima;
        recalculePrecoEspecial(ultima, false);
    }
    AtualizeTroco();
    if (!pagueCashback(linha, v)) return;
    ln.valorModificado = false;
    if (linha < quantidadeFormas_ && SomeValores() < total_) focalize(forma(linha + 1));
    else focalize(Campo::CodVendedor);
    adicioneListaFiscal(linha);
}

void TelaPagamento::adicioneListaFiscal(int linha) {
    EstadoMain& m = frmMain();
    if (m.FormasPagamentoVenda.contains(l(linha).dica)) return;
    m.FormasPagamentoVenda << l(linha).dica;
    m.ValoresFormasPagamentoVenda << l(linha).textoValor;
}

Valor TelaPagamento::SomeValores() const {
    Valor soma;
    for (const Linha& ln : linhas_) soma += TextoToValor(ln.textoValor);
    return soma;
}

void TelaPagamento::AtualizeTroco() {
    pago_ = SomeValores();
    const Valor d = total_ - pago_;
    rotuloTroco_ = d.bruto() > 0 ? QStringLiteral("Falta receber R$") : QStringLiteral("Troco R$");
    diferenca_ = d;
}

Valor TelaPagamento::troco() const { return diferenca_.bruto() < 0 ? -diferenca_ : Valor(); }

QString TelaPagamento::Total() const { return textoValor(total_); }
QString TelaPagamento::TotalGeral_Cupom() const { return textoValor(totalGeral_); }
QString TelaPagamento::DescAcres() const { return textoValor(descAcres_.bruto() < 0 ? -descAcres_ : descAcres_); }
QString TelaPagamento::Pago() const { return textoValor(pago_); }
QString TelaPagamento::Troco() const { return textoValor(diferenca_.bruto() < 0 ? -diferenca_ : diferenca_); }

void TelaPagamento::definaTotal(Valor total) {
    total_ = total;
    rotuloDescAcres_ = descAcres_.zero() && rotuloDescAcres_ == u"Desconto/acrésc. R$"
                           ? rotuloDescAcres_
                           : descAcres_.bruto() < 0 ? QStringLiteral("Desconto R$") : QStringLiteral("Acréscimo R$");
}

Valor TelaPagamento::subTotalTela() const { return c_.servicos.subTotal ? c_.servicos.subTotal() : c_.subTotal; }

// The amount to receive is the subtotal with the sale's discount or surcharge, whatever changed
// the subtotal: the printer closes the coupon with that adjustment.
void TelaPagamento::apliqueDescontoFormas() {
    if (c_.servicos.aplicarDescontoFormas)
        c_.servicos.aplicarDescontoFormas(CodigosFormasEscolhidas(), c_.cliente.identificado ? c_.cliente.codigoPemu : 0);
    definaTotal(subTotalTela() + descAcres_);
}

void TelaPagamento::removaDescontoFormas() {
    if (c_.servicos.removerDescontoFormas) c_.servicos.removerDescontoFormas();
}

// --- Seller -----------------------------------------------------------------------------------

void TelaPagamento::CodVendedorExit() {
    if (codVendedor_ == vendedorAnterior_) return;
    vendedorNome_.clear();
    int32_t indice = -1;
    const QString digitado = codVendedor_.trimmed();
    if (digitado.isEmpty() || !SoDigitos(digitado)) {
        indice = EscolhaFuncionarioPagamento(digitado);
    } else {
        indice = ReturnIndexFuncionario_ByCodigo(TextoToInteiro(digitado));
        if (indice <= 0) indice = EscolhaFuncionarioPagamento(QString());
    }
    if (indice <= 0) {
        codVendedor_.clear();
        vendedorAnterior_ = codVendedor_;
        return;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreMensagem(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        codVendedor_.clear();
        vendedorAnterior_ = codVendedor_;
        destinoPendente_ = Campo::CodVendedor;
        return;
    }
    codVendedor_ = IntToStrZeros(3, f.leia<"CODIGO">());
    vendedorNome_ = f.leia<"NOME">().trimmed();
    vendedorIndice_ = indice;
    vendedorAnterior_ = codVendedor_;
    resultado_.vendedorCodigo = codVendedor_;
    resultado_.vendedorNome = vendedorNome_;
    resultado_.vendedorIndice = indice;
}

void TelaPagamento::restaureVendedor() {
    if (c_.modoContaCliente || configPagamento().RegistrarResponsavelComoVendedor) {
        codVendedor_ = c_.responsavelCodigo;
        vendedorNome_ = c_.responsavelNome;
        vendedorIndice_ = c_.responsavelIndice;
    } else {
        codVendedor_ = resultado_.vendedorCodigo;
        vendedorNome_ = resultado_.vendedorNome;
        vendedorIndice_ = resultado_.vendedorIndice;
    }
    informacao_ = resultado_.informacaoComplementar;
}

// --- Starting again, keys, cancellation -------------------------------------------------------

void TelaPagamento::Reinicie() {
    if (!forma1Habilitado_) return;
    reiniciando_ = true;
    const QString modelo = modelo_;
    naoPermiteTroco_ = false;
    if (!ajustePrecoEspecial_.zero()) {
        ajustePrecoEspecial_ = Valor();
        descAcres_ = ajusteInicial_;
    }
    definaTotal(subTotalTela() + descAcres_);
    for (Linha& ln : linhas_) ln = Linha();
    convenios_.clear();
    resultado_.comprovanteVales.clear();
    resultado_.trocoValeDinheiro = 0;
    codVendedor_.clear();
    informacao_.clear();
    numeroSerieD_.clear();
    focalize(Campo::Forma1);
    selecionado_ = Campo::Nenhum;
    EstadoMain& m = frmMain();
    m.FormasPagamentoVenda.clear();
    m.ValoresFormasPagamentoVenda.clear();
    resultado_.tefDedicadaUsada = resultado_.tefDiscadaUsada = false;
    reiniciando_ = temLinhaTEF_ = temCarteiraDigital_ = false;
    comunicacaoTEF_ = 0;
    AtualizeTroco();
    restaureVendedor();
    modelo_ = modelo;
    caption_ = QStringLiteral("Fechando cupom fiscal");
}

bool TelaPagamento::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (fechada_) return false;
    if (c_.emissaoAutomatica) return true;
    const bool alt = modificadores & Qt::AltModifier, ctrl = modificadores & Qt::ControlModifier;
    if (tecla == Qt::Key_F4 && (alt || ctrl)) return true;
    if (tecla == Qt::Key_F9 && alt) {
        ExibaCalculadora();
        return true;
    }
    switch (tecla) {
    case Qt::Key_F2:
        if (!btnOk_) return true;
        reiniciando_ = true;
        focalize(Campo::CodVendedor);
        Reinicie();
        return true;
    case Qt::Key_F3:
        if (!serieDVisivel_) return true;
        if (pago_ >= total_) focalize(Campo::NumeroSerieD);
        else MostreInformacao(QStringLiteral("Relacione as formas de pagamento antes de entrar com o número da série D!"));
        return true;
    case Qt::Key_F10:
        if (consumidorVisivel_ && c_.servicos.identifiqueConsumidor) c_.servicos.identifiqueConsumidor();
        return true;
    case Qt::Key_F11:
        if (pago_ >= total_) focalize(Campo::InformacaoComplementar);
        else MostreInformacao(QStringLiteral(
                 "Relacione as formas de pagamento antes de entrar com as informações complementares!"));
        return true;
    case Qt::Key_F12:
        if (!modeloVisivel_) return true;
        modelo_ = modelo_ == u"COMPLETO" ? QStringLiteral("NENHUM")
                  : modelo_ == u"NENHUM" ? QStringLiteral("RESUMIDO")
                                         : QStringLiteral("COMPLETO");
        return true;
    case Qt::Key_Escape:
        if (btnOk_ || btnCancel_) Esc();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (btnOk_) Enter();
        return true;
    case Qt::Key_Minus:
        if (foco_ == Campo::Forma1 && btnOk_) {
            DescontoFechamento();
            return true;
        }
        return false;
    default: return false;
    }
}

void TelaPagamento::Esc() {
    removaDescontoFormas();
    const QString texto1 = l(1).textoForma, dica1 = l(1).dica;
    const int32_t forma1 = l(1).dados.formaPg;
    bool recomece = false;
    if (pago_.bruto() > 0 && btnOk_) {
        if (!forma1Habilitado_) {
            cancele();
            return;
        }
        recomece = true;
    } else if (pago_.bruto() <= 0 && !ehValor(foco_)) {
        cancele();
        return;
    } else if (pago_.bruto() <= 0 && btnOk_) {
        recomece = true;
    }
    if (!recomece) return;
    reiniciando_ = true;
    focalize(Campo::btnOk);
    Reinicie();
    if (c_.formaPagamentoDefinida > 0) {
        l(1).dados.formaPg = forma1;
        l(1).textoForma = texto1;
        l(1).dica = l(1).dados.descricaoFiscal = dica1;
        apliqueDescontoFormas();
        l(1).textoValor.clear();
        if (!(formaContraVale_ >= 0 && forma1 == formaContraVale_)) l(1).textoValor = textoValor(total_ - SomeValores());
        AtualizeTroco();
        focalize(Campo::Forma1);
    }
}

void TelaPagamento::btnCancelClick() {
    if (fechada_ || !btnCancel_) return;
    cancele();
}

void TelaPagamento::cancele() {
    if (!btnCancel_) return;
    CaminhoCartao* caminho = caminhoCartao();
    if (caminho && caminho->discadaAtiva()) caminho->recuperePendentes();
    removaDescontoFormas();
    // A special-price part of the discount leaves with the screen, as a restart takes it out.
    if (!ajustePrecoEspecial_.zero()) {
        descAcres_ = ajusteInicial_;
        ajustePrecoEspecial_ = Valor();
    }
    RecebimentoValesVenda vales;
    if (LeiaRecebimentoValesVenda(vales) && vales.documento == IdentificadorVendaAberta() &&
        vales.etapa != RecebimentoValesVenda::Etapa::Pedido)
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rOs vales-compra recebidos (R$ ") + ValorToTextoMilhar(2, vales.total) +
                         QStringLiteral(") continuam vinculados a esta venda e serão usados ao pagá-la com vale-compra."));
    feche(-1);
}

void TelaPagamento::feche(int resultado) {
    resultado_.resultado = resultado;
    resultado_.descAcres = descAcres_;
    fechada_ = true;
    bloqueio_.reset();
    LimpeFilaTeclado();
}
