// The confirmation of the payment screen: the checks, the card transactions, and the lines
// registered in the open document and on the fiscal printer.
#include "payment/tela_pagamento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/venda_aberta.h"
#include "payment/abastecimento_antigo.h"
#include "payment/carteira/pagamento_carteira.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "partners/correntista/tela_correntista.h"
#include "partners/correntista/tickets_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "partners/correntista/venda_correntista.h"
#include "common/placa_email_ip.h"
#include "payment/config_pagamento.h"
#include "payment/data_deposito.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

#include <algorithm>

namespace {

const QChar SeparadorLinhaTEF{u'\u00FD'};

void dialogo(const QString& titulo, const QString& texto, int segundosEspera = 0) {
    TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, segundosEspera, 0, 0);
}

bool formaLida(int32_t indice, RegFormaPagamento& f) { return indice >= 0 && ReturnFormaPagamento_ByIndex(indice, f); }

}  // namespace

void TelaPagamento::trace(const QString& passo) const { frmMain().DebugPDVLog(passo); }

void TelaPagamento::btnOkClick() {
    if (fechada_ || !btnOk_) return;
    // A value left on a line without a form would be counted as received and never registered.
    for (Linha& ln : linhas_)
        if (ln.dados.formaPg < 0 && !ln.textoValor.isEmpty()) ln.textoValor.clear();
    AtualizeTroco();
    if (!ValidePagamento()) {
        reiniciando_ = true;
        focalize(Campo::CodVendedor);
        Reinicie();
        if (forma1Habilitado_) focalize(Campo::Forma1);
        return;
    }
    if (frmMain().ModoDFe())
        resultado_.modeloComprovante = modelo_ == u"RESUMIDO" ? 0 : modelo_ == u"COMPLETO" ? 1 : modelo_ == u"NENHUM" ? 2 : -1;
    tefDedicada_ = frmMain().TEFDedicadaAtiva;
    if (SomeValores() < total_) {
        dialogo(QStringLiteral("Pagamento insuficiente"),
                QStringLiteral("O valor total a receber é inferior ao valor total da venda!"));
        return;
    }
    if (naoPermiteTroco_ && SomeValores() > total_) {
        dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Uma forma de pagamento selecionada NÃO permite TROCO!"));
        reiniciando_ = true;
        Reinicie();
        return;
    }
    if (c_.servicos.registreDescontoFormasECF && !c_.servicos.registreDescontoFormasECF()) return;
    btnOk_ = btnCancel_ = false;
    if (CaminhoCartao* caminho = caminhoCartao()) caminho->inicieConfirmacao();
    if (!subTotalConfere()) {
        RestaureECancele();
        return;
    }
    if (c_.documentoQuitadoPOS) {
        tefDedicada_ = false;
        temLinhaTEF_ = temCarteiraDigital_ = false;
    }
    if (!transacoesCartao() || !cartaoProprio() || !cartaoDistribuidora() || !valeFrota()) return;
    status_ = QStringLiteral("Registrando formas de pagamento...");
    frmMain().MostrarStatus(status_);
    const EstadoMain& m = frmMain();
    if (configPagamento().GavetaLigadaECF && m.PortaECF > 0) ImpFiscal_AcionaGaveta(uint16_t(m.PortaECF));
    if (!Registre_Formas_PG_EmDisco()) {
        trace(QStringLiteral("TfrmVendas_Pgto.btnOkClick: Passo.2.1"));
        if (m.PortaECF > 0 && !m.ModoDFe() && CupomFechadoNaImpressora()) {
            trace(QStringLiteral("TfrmVendas_Pgto.btnOkClick: Passo.2.1.1"));
            DevolvaFormasPagamento();
        } else {
            desfacaCartoes(true);
            btnOk_ = btnCancel_ = true;
            cancele();
            dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Erro ao registrar formas de pagamento!"));
            return;
        }
    }
    trace(QStringLiteral("TfrmVendas_Pgto.btnOkClick: Passo.3"));
    status_.clear();
    frmMain().MostrarStatus(status_);
    trace(QStringLiteral("TfrmVendas_Pgto.btnOkClick: Passo.4"));
    bool ok = false;
    const int32_t serieD = numeroSerieD_.toInt(&ok);
    resultado_.numeroSerieD = ok ? serieD : 0;
    feche(1);
    trace(QStringLiteral("TfrmVendas_Pgto.btnOkClick: Passo.5"));
}

// --- Checks -----------------------------------------------------------------------------------

bool TelaPagamento::ValidePagamento() {
    const ConfigPagamento& cfg = configPagamento();
    const QString identifique = QStringLiteral("Identifique o(a) vendedor(a) responsável pela venda!");
    if (cfg.ExigirIdentificacaoVendedor && !c_.emissaoAutomatica &&
        !(cfg.DispensarIdentificacaoSoCombustiveis && c_.somenteCombustiveis) && vendedorNome_.trimmed().isEmpty()) {
        MostreInformacao(identifique);
        focalize(Campo::CodVendedor);
        return false;
    }
    if (TextoToInteiro(numeroSerieD_) > 0) {
        if (vendedorNome_.trimmed().isEmpty()) {
            MostreInformacao(identifique);
            focalize(Campo::CodVendedor);
            return false;
        }
        if (cfg.SenhaSerieDAtiva && !QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("W61698322.SET"))) &&
            !TfrmSenha_Func::PecaSenha(cfg.SenhaSerieD, QStringLiteral("Senha para registro de série D"))) {
            MostreInformacao(QStringLiteral("Para registrar uma série D vinculada a cupom é necessário informar a "
                                            "senha especial cadastrada no PEMUGas."));
            return false;
        }
    }
    if (!chequesRegistrados()) return false;
    if (formaValeCliente_ < 0) return true;
    int vales = 0;
    bool outras = false;
    for (const Linha& ln : linhas_) {
        if (ln.dados.formaPg < 0) continue;
        if (ln.dados.formaPg == formaValeCliente_) ++vales;
        else outras = true;
    }
    const ClientePagamento& cliente = c_.cliente;
    if (cfg.PrecoEspecialCorrentistaSoAPrazo && c_.notaPrazoObrigatoria && cliente.identificado && cliente.tipo == 0 && cliente.comPrecosEspeciais &&
        (vales == 0 || outras)) {
        bool comAjuste = false;
        if (c_.buffer)
            for (const RegCupomProduto& item : c_.buffer->itens())
                comAjuste = comAjuste || (!item.leia<"CANCELADO">() && !item.leia<"DESCACRES_ITEM">().zero());
        if (comAjuste) {
            MostreInformacao(QStringLiteral("ATENÇÃO\rEsta venda possui produtos registrados com PREÇOS ESPECIAIS e só "
                                            "poderá ser finalizada com a forma de pagamento \"") +
                             descricaoValeCliente_ + QStringLiteral("\"."));
            return false;
        }
    }
    if (vales > 0 && !ValidePagamentoVale(vales, outras)) return false;
    if (!ModalidadePagamentoCompativel()) return false;
    // An old fueling whose consumer data come into the sale may be paid as any other.
    if (configAbastecimentoAntigo().dinheiroAtivo() && !c_.documentoQuitadoPOS &&
        !(c_.servicos.dadosConsumidorAbastecimento && c_.servicos.dadosConsumidorAbastecimento()) &&
        !ObrigarPagamentoComDinheiroAbastecimentoAntigo(VendaAbastecimentoAntigoDe(
            c_, totalGeral_, {FormaPg(1), FormaPg(2), FormaPg(3), FormaPg(4)})))
        return false;
    if (troco() > LimiteTroco) {
        EmitaBipe();
        const int resposta = MostreDialogoMensagem(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Valor de troco para este pagamento: R$ ") + ValorToTextoMilhar(2, troco()) +
                QStringLiteral(".\r\rVerifique se os valores informados nas formas de pagamento recebidas estão "
                               "realmente corretos!\rValores corretos?"),
            mtWarning, 0, mrNo, mbYes | mbNo);
        if (resposta != mrYes) return false;
    }
    if (cfg.LimitarAbastecimentosVale && vales == 1 && c_.buffer) {
        int abastecimentos = 0;
        for (const RegCupomProduto& item : c_.buffer->itens())
            if (!item.leia<"CANCELADO">() && item.leia<"INDEXFIELD_PEMUAUT">() > 0 && item.leia<"TIPOITEM">() == 1)
                ++abastecimentos;
        if (abastecimentos > std::max(cfg.MaximoAbastecimentosVale, 1)) {
            MostreErro(QStringLiteral(
                "ATENÇÃO\r\rNúmero máximo de ABASTECIMENTOS por cupom fiscal atingido, para vendas via VALE CLIENTE!\r"
                "Esta configuração é definida no software gerencial. Entre em contato com o gerente para maiores "
                "informações."));
            return false;
        }
    }
    return true;
}

bool TelaPagamento::chequesRegistrados() {
    for (int n = 1; n <= quantidadeFormas_; ++n) {
        const Linha& ln = l(n);
        RegFormaPagamento f;
        if (!formaLida(ln.dados.formaPg, f)) continue;
        const Valor valor = TextoToValor(ln.textoValor);
        if (ChequeDaLinhaRegistrado(f, valor, ln.dados.dadosCheque)) continue;
        MostreErro(QStringLiteral("ATENÇÃO\r\rO cheque de R$ ") + ValorToTextoMilhar(2, valor) + QStringLiteral(" (") +
                   ln.textoForma + QStringLiteral(") não foi informado!\rInforme os dados do cheque ou escolha outra "
                                                  "forma de pagamento."));
        return false;
    }
    return true;
}

bool TelaPagamento::ValidePagamentoVale(int vales, bool outras) {
    (void)vales;
    const ClientePagamento& cliente = c_.cliente;
    if (outras) {
        MostreErro(QStringLiteral("A forma de pagamento \"VALE\" não pode ser utilizada junto de outras formas de pagamento!"));
        return false;
    }
    if (configAbastecimentoAntigo().valeClienteAtivo() &&
        !ValeClienteAbastecimentoAntigo(
            VendaAbastecimentoAntigoDe(c_, totalGeral_, {FormaPg(1), FormaPg(2), FormaPg(3), FormaPg(4)})))
        return false;
    // A line filled by itself (the forced voucher) never met the refusal of typing the form.
    if (cliente.identificado && cliente.bloqueado && !c_.documentoQuitadoPOS) {
        MostreMensagem(QStringLiteral("CLIENTE BLOQUEADO! Venda à prazo NÃO permitida!"));
        return false;
    }
    if (!c_.novaContaCorrente && cliente.identificado) {
        const Valor disponivel = cliente.limiteCredito + cliente.saldo;
        if (totalGeral_ > disponivel) {
            EmitaBipe();
            MostreMensagem(QStringLiteral("ATENÇÃO\r\rLimite de crédito disponível insuficiente para registro desta "
                                          "venda!\r\rLimite disponível: R$ ") +
                           ValorToTextoMilhar(2, disponivel) + '.');
            return false;
        }
    }
    if (troco().bruto() > 0) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rA forma de pagamento VALE NÃO pode gerar TROCO!"));
        return false;
    }
    if (configPagamento().SenhaEmissaoVale) {
        bool liberado = false;
        if (TextoToInteiro(codVendedor_) <= 0) {
            const int indice = TfrmSenha_Func::PecaLogin(QStringLiteral("Identifique-se para emissão de vale-cliente"));
            RegFuncionario f;
            if (indice > 0 && ReturnFuncionario_ByIndex(f, indice)) {
                codVendedor_ = IntToStrZeros(3, f.leia<"CODIGO">());
                vendedorNome_ = f.leia<"NOME">().trimmed();
                vendedorIndice_ = indice;
                resultado_.vendedorCodigo = codVendedor_;
                resultado_.vendedorNome = vendedorNome_;
                resultado_.vendedorIndice = indice;
                liberado = true;
            }
        } else {
            liberado = TfrmSenha_Func::PecaSenhaFuncionario(TextoToInteiro(codVendedor_));
        }
        if (!liberado) {
            MostreInformacao(QStringLiteral("Emissão de vale-cliente permitida apenas com senha de acesso!"));
            return false;
        }
    }
    if (c_.novaContaCorrente) {
        if (c_.associado > 0) {
            if (!c_.servicos.consumoAutorizado || !c_.servicos.consumoAutorizado()) {
                MostreInformacao(QStringLiteral("ATENÇÃO\r\rO consumo a prazo para este associado NÃO foi autorizado!\r"
                                                "Para maiores informações acesse a tela de identificação do associado."));
                return false;
            }
            const Valor limite = c_.servicos.limiteConsumoDisponivel ? c_.servicos.limiteConsumoDisponivel() : Valor();
            if (limite < totalGeral_) {
                EmitaBipe();
                MostreMensagem(QStringLiteral("ATENÇÃO\r\rLimite de crédito disponível insuficiente para registro desta "
                                              "venda!\r\rLimite disponível: R$ ") +
                               ValorToTextoMilhar(2, limite) + '.');
                return false;
            }
        }
        if (!c_.painelConsumidorFrota && !c_.contingenciaAutorizada) {
            dialogo(QStringLiteral("Identificação ON-LINE do cliente"),
                    QStringLiteral("ATENÇÃO\r\rComo a operação em contingência NÃO foi autorizada, o registro de VENDA "
                                   "À PRAZO (forma de pagamento \"") +
                        (descricaoValeCliente_ == u"VALE" ? QStringLiteral("VALE CLIENTE") : descricaoValeCliente_) +
                        QStringLiteral("\") NÃO será permitido!"));
            return false;
        }
    }
    return true;
}

bool TelaPagamento::ModalidadePagamentoCompativel() {
    const QString modalidade = c_.modalidade.trimmed().toUpper();
    if (modalidade.isEmpty() || modalidade == u"PADRAO") return true;
    QList<int> tipos;
    QString nome;
    if (modalidade == u"CRE") {
        tipos = {4, 5, 6, 8};
        nome = QStringLiteral("CARTÃO DE CRÉDITO");
    } else if (modalidade == u"DEB") {
        tipos = {1, 4, 5, 6, 8};
        nome = QStringLiteral("CARTÃO DE DÉBITO");
    } else if (modalidade == u"DIN") {
        tipos = {1};
        nome = QStringLiteral("DINHEIRO");
    } else {
        return true;
    }
    for (const Linha& ln : linhas_) {
        RegFormaPagamento f;
        if (!formaLida(ln.dados.formaPg, f)) continue;
        const int operacao = f.leia<"OPERACAO">();
        bool passa = tipos.contains(int(f.leia<"TIPO">()));
        if (operacao == 1 && (modalidade == u"DEB" || modalidade == u"DIN")) passa = false;
        if (operacao == 2 && modalidade == u"DIN") passa = false;
        if (passa) continue;
        dialogo(QStringLiteral("MODALIDADE DE PAGAMENTO"),
                QStringLiteral("A forma de pagamento \"") + f.leia<"DESCRICAO">().trimmed() +
                    QStringLiteral("\" é INCOMPATÍVEL com a modalidade de pagamento definida para realização desta "
                                   "venda! Por favor, informe uma forma de pagamento do tipo \"") +
                    nome + QStringLiteral("\" para efetivar a venda!"),
                2);
        return false;
    }
    return true;
}

// The printer's subtotal is what its coupon will total: a sale whose lines pay another amount
// must not be closed there and stored here.
bool TelaPagamento::subTotalConfere() {
    EstadoMain& m = frmMain();
    if (m.PortaECF <= 0 || m.ModoDFe()) return true;
    QString texto;
    const uint16_t r = ImpFiscal_SubTotal(uint16_t(m.PortaECF), texto);
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    const Valor impressora = TextoToValor(texto);
    const Valor venda = total_ - descAcres_;
    if (impressora == venda) return true;
    m.SystemLog(QStringLiteral("Subtotal do ECF (") + ValorToTexto(impressora) + QStringLiteral(") difere do subtotal da venda (") +
                ValorToTexto(venda) + QStringLiteral("): pagamento não registrado"));
    dialogo(QStringLiteral("ATENÇÃO"),
            QStringLiteral("O subtotal registrado na impressora fiscal (R$ ") + ValorToTextoMilhar(2, impressora) +
                QStringLiteral(") difere do subtotal desta venda (R$ ") + ValorToTextoMilhar(2, venda) +
                QStringLiteral(").\r\rO pagamento NÃO foi registrado. Confira os ítens do cupom fiscal antes de "
                               "finalizar a venda."));
    return false;
}

// --- Card transactions ------------------------------------------------------------------------

void TelaPagamento::OrdeneLinhasTEF() {
    struct Registro {
        int marca;
        Linha linha;
    };
    QList<Registro> registros;
    bool algumCartao = false;
    for (int n = 1; n <= 4; ++n) {
        RegFormaPagamento f;
        if (!formaLida(l(n).dados.formaPg, f)) continue;
        const int tipo = f.leia<"TIPO">();
        const bool cartao = f.leia<"COMUNICACAO">() != 0 &&
                            (n == 1 ? FormaPagamentoCartao(tipo) : (tipo == 4 || tipo == 5 || tipo == 6));
        algumCartao = algumCartao || cartao;
        registros << Registro{cartao ? 1 : 0, l(n)};
    }
    if (!algumCartao) return;
    std::stable_sort(registros.begin(), registros.end(),
                     [](const Registro& a, const Registro& b) { return a.marca < b.marca; });
    for (qsizetype i = 0; i < registros.size(); ++i) l(int(i) + 1) = registros[i].linha;
}

bool TelaPagamento::transacoesCartao() {
    CaminhoCartao* caminho = caminhoCartao();
    if (temLinhaTEF_) {
        OrdeneLinhasTEF();
        for (int n = 1; n <= 4 && comunicacaoTEF_ != 0; ++n) {
            RegFormaPagamento f;
            if (!formaLida(l(n).dados.formaPg, f) || !FormaPagamentoCartao(f.leia<"TIPO">()) ||
                f.leia<"COMUNICACAO">() == 0)
                continue;
            if (!caminho) {
                dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("O módulo de transferência eletrônica de fundos (TEF) "
                                                                  "não está disponível neste PDV!"));
                RestaureEReinicie();
                return false;
            }
            const ViaCartao via = caminho->via(l(n).dados.formaPg);
            // A form without a road now (P.O.S., the road or its manager off) is recorded as typed.
            if (via == ViaCartao::Nenhuma || (via == ViaCartao::Dedicada && !tefDedicada_)) continue;
            if (via == ViaCartao::Dedicada && quantidadeFormas_ == 1 && troco().bruto() > 0) {
                dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Troco em transação com cartões de crédito NÃO permitido!"));
                RestaureEReinicie();
                return false;
            }
            status_ = QStringLiteral("Processando transferência eletrônica de fundos...");
            frmMain().MostrarStatus(status_);
            PedidoCartao pedido;
            pedido.documento = frmMain().ModoDFe() ? 0 : c_.numeroCupom;
            pedido.formaPagamento = l(n).dados.formaPg;
            pedido.valor = TextoToValor(l(n).textoValor.trimmed());
            pedido.linha = n;
            TransacaoCartao t = caminho->realize(pedido);
            if (!t.aprovado) {
                RestaureEReinicie();
                return false;
            }
            t.linha = n;
            t.formaPagamento = pedido.formaPagamento;
            t.valor = pedido.valor;
            resultado_.transacoes << t;
            resultado_.documentoCartao = t.documento;
            if (t.via == ViaCartao::Dedicada) resultado_.tefDedicadaUsada = true;
            else resultado_.tefDiscadaUsada = true;
            AjusteFormaPeloCartao(n, t.dadosCartao, t.arquivoControle);
            if (!t.dadosPagamento.isEmpty()) l(n).dados.dadosCartao = t.dadosPagamento;
        }
    }
    if (temCarteiraDigital_) {
        for (int n = 1; n <= 4; ++n) {
            RegFormaPagamento f;
            if (l(n).dados.formaPg <= 0 || !formaLida(l(n).dados.formaPg, f)) continue;
            const bool carteira = f.leia<"TIPO">() == 10 || f.leia<"COMUNICACAO">() == 5;
            if (n == 1 && carteira) continue;
            dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("A forma de pagamento do tipo carteira digital só pode ser "
                                                              "utilizada uma vez e não pode ser utilizada com outro tipo!"));
            RestaureEReinicie();
            return false;
        }
        const int carteira = PagueComCarteiraDigital(
            PedidoCarteiraDaVenda(IdentificadorVendaAberta(), TextoToValor(l(1).textoValor.trimmed()), descAcres_,
                                  c_.buffer));
        if (carteira != 1) {
            RestaureEReinicie();
            return false;
        }
    }
    return true;
}

bool TelaPagamento::AjusteFormaPeloCartao(int linha, const QString& dadosCartao, const QString& arquivoControle) {
    struct Forma {
        QString descricao;
        int32_t indice;
    };
    QList<Forma> formas;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
        const QString descricao = f.leia<"DESCRICAO">().trimmed();
        if (!f.leia<"DELETED">() && descricao.size() > 2) formas << Forma{descricao, f.chave()};
        return false;
    });
    std::sort(formas.begin(), formas.end(), [](const Forma& a, const Forma& b) {
        if (a.descricao.size() != b.descricao.size()) return a.descricao.size() > b.descricao.size();
        if (a.descricao != b.descricao) return a.descricao > b.descricao;
        return a.indice > b.indice;
    });
    QString texto = dadosCartao;
    if (texto.contains(DelimitadorCampos)) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, texto, campos);
        for (QString& campo : campos) campo = campo.toUpper().trimmed();
        texto = campos.join(' ');
    }
    if (texto.contains(SeparadorLinhaTEF) && (texto.contains(QStringLiteral("CRE_DEB=")) ||
                                              texto.contains(QStringLiteral("BANDEIRA=")) ||
                                              texto.contains(QStringLiteral("REDE_AUT="))))
        texto = texto.left(texto.indexOf(SeparadorLinhaTEF));
    int32_t encontrada = 0;
    for (const Forma& f : formas) {
        if (texto.contains(f.descricao)) {
            encontrada = f.indice;
            break;
        }
    }
    RegFormaPagamento f;
    if (encontrada <= 0 || encontrada == l(linha).dados.formaPg || !ReturnFormaPagamento_ByIndex(encontrada, f)) return false;
    Linha& ln = l(linha);
    ln.dados.formaPg = encontrada;
    const int32_t prazo = f.leia<"PRAZO">();
    ln.dados.dataDeposito = prazo > 0 ? SomeDiasData(ReturnDataAtual(), prazo) : ReturnDataAtual();
    ln.textoForma = f.leia<"DESCRICAO">().trimmed();
    ln.dica = ln.dados.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
    ln.rotuloData = ln.dados.dataDeposito;
    for (TransacaoCartao& t : resultado_.transacoes) {
        if (t.linha != linha) continue;
        t.formaPagamento = encontrada;
        if (CaminhoCartao* caminho = caminhoCartao()) caminho->troqueForma(t, encontrada);
    }
    QStringList controle;
    if (!arquivoControle.isEmpty() && CarregueArquivoTexto(arquivoControle, controle)) {
        for (QString& linhaControle : controle) {
            if (!linhaControle.startsWith(QStringLiteral("CODIGO_FORMAPG:"))) continue;
            linhaControle = QStringLiteral("CODIGO_FORMAPG: ") + QString::number(encontrada);
            break;
        }
        SaveFileFromStringList(arquivoControle, controle);
    }
    return true;
}

bool RegistreVendaValeFrota(const ContextoPagamento& c, int32_t formaPrimeiraLinha, Valor total, int64_t& codigo,
                            QStringList& recusa, bool& aprovado) {
    codigo = 0;
    recusa.clear();
    aprovado = false;
    RegFormaPagamento vale;
    if (!c.novaContaCorrente || c.associado <= 0 || !ReturnFormaValeCliente(vale) || formaPrimeiraLinha != vale.chave())
        return true;
    frmMain().MostrarStatus(QStringLiteral("Efetuando transação de venda à prazo..."));
    QStringList resposta;
    {
        BloqueioTecladoMouse bloqueio(!frmMain().MouseTecladoSempre);
        aprovado = c.servicos.registreValeFrota && c.servicos.registreValeFrota(total, resposta);
    }
    frmMain().MostrarStatus(QString());
    if (!aprovado) {
        recusa = resposta;
        return false;
    }
    codigo = TextoToValor4Dec(ReturnRestoItemPrefixo(resposta, QStringLiteral("CODIGO.TRANSACAO="))).parteInteira();
    return codigo > 0;
}

bool TelaPagamento::valeFrota() {
    if (formaValeCliente_ < 0) return true;
    int64_t codigo = 0;
    QStringList recusa;
    bool aprovado = false;
    if (RegistreVendaValeFrota(c_, l(1).dados.formaPg, total_, codigo, recusa, aprovado)) {
        if (codigo > 0) resultado_.codigoTransacaoFrota = codigo;
        return true;
    }
    if (aprovado)
        dialogo(QStringLiteral("ATENÇÃO"),
                QStringLiteral("Código da transação de VALE-CLIENTE INVÁLIDO! Operação NÃO pode ser realizada!"));
    else
        MostreErro(recusa.isEmpty() ? QStringLiteral("NÃO houve resposta do servidor para a transação! Verifique as "
                                                     "conexões de rede e tente novamente!")
                                    : recusa.join('\r'));
    RestaureECancele();
    return false;
}

bool TelaPagamento::cartaoProprio() {
    std::array<LinhaCartaoProprio, 4> linhas;
    for (int n = 1; n <= 4; ++n)
        linhas[size_t(n - 1)] = {l(n).textoForma, TextoToValor(l(n).textoValor.trimmed()), l(n).dados.dataDeposito};
    const int32_t cupom = c_.tela ? c_.tela->PDV_CupomNumero() : c_.numeroCupom;
    if (!ExecuteTransacaoCartaoProprio(linhas, cupom)) {
        desfacaCartoes(true);
        status_.clear();
        frmMain().MostrarStatus(status_);
        RestaureECancele();
        return false;
    }
    for (int n = 1; n <= 4; ++n) {
        const QString& vencimento = linhas[size_t(n - 1)].vencimento;
        if (vencimento == l(n).dados.dataDeposito) continue;
        l(n).dados.dataDeposito = vencimento;
        l(n).rotuloData = vencimento;
    }
    return true;
}

void TelaPagamento::desistaDistribuidora() {
    status_.clear();
    frmMain().MostrarStatus(status_);
    RestaureECancele();
}

bool TelaPagamento::cartaoDistribuidora() {
    DadosCartaoDistribuidoraVenda().clear();
    if (!configCorrentista().ModuloVarnelAtivo || formaValeCliente_ < 0 || l(1).dados.formaPg != formaValeCliente_)
        return true;
    const int tipo = EscolhaTipoTransacaoVarnel();
    if (tipo <= 0) {
        desistaDistribuidora();
        return false;
    }
    const Valor valor = TextoToValor(l(1).textoValor.trimmed());
    QString placa = c_.tela ? c_.tela->Placa() : QString();
    if (tipo == TipoCorrentistaTicket) {
        if (!PlacaValida(placa)) {
            dialogo(QStringLiteral("ATENÇÃO"),
                    QStringLiteral("Informe a placa através do \"F10\" para realizar o pagamento com \"TICKET VARNEL\"!"));
            desistaDistribuidora();
            return false;
        }
        QString tickets;
        if (!SelecioneTicketsPagamento(tickets, valor)) {
            desistaDistribuidora();
            return false;
        }
        l(1).dados.dadosParceiro = QStringLiteral("|TICKETVARNEL|") + tickets;
        DadosCartaoDistribuidoraVenda() = l(1).dados.dadosParceiro;
        return true;
    }
    int32_t cliente = c_.cliente.identificado ? c_.cliente.indice : 0;
    QString odometro = c_.tela ? c_.tela->Odometro() : QString();
    QString cartao, mascarado, autorizacao;
    if (!AutorizeTransacaoCorrentista(tipo, cliente, valor, cartao, mascarado, autorizacao, placa, odometro)) {
        desistaDistribuidora();
        return false;
    }
    // The authorisation first: the closing finds the transaction by field 1.
    l(1).dados.dadosParceiro = QStringLiteral("|CARTAOVARNEL||") + autorizacao + QStringLiteral("||") + cartao +
                               QStringLiteral("||") + mascarado + u'|';
    DadosCartaoDistribuidoraVenda() = l(1).dados.dadosParceiro;
    if (c_.servicos.identifiqueClienteCorrentista && !c_.servicos.identifiqueClienteCorrentista(cliente, placa, odometro)) {
        dialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Não foi possível ler informações sobre este cliente!"));
        desistaDistribuidora();
        return false;
    }
    return true;
}

void TelaPagamento::desfacaCartoes(bool avisar) {
    CaminhoCartao* caminho = caminhoCartao();
    bool alguma = false;
    for (const TransacaoCartao& t : resultado_.transacoes) {
        if (!t.aprovado || !caminho) continue;
        caminho->desfaca(t);
        alguma = true;
    }
    resultado_.transacoes.clear();
    resultado_.tefDedicadaUsada = resultado_.tefDiscadaUsada = false;
    if (alguma && avisar)
        dialogo(QStringLiteral("ATENÇÃO - VENDA NÃO REALIZADA!"),
                QStringLiteral("A transação TEF realizada antes do fechamento do cupom foi CANCELADA devido ao erro de "
                               "impressão das formas de pagamento retornado pelo ECF. Solucione o problema reportado e "
                               "tente novamente!"),
                10);
}

// --- Recording --------------------------------------------------------------------------------

bool TelaPagamento::Registre_Formas_PG_EmDisco() {
    const QString passo = QStringLiteral("TfrmVendas_Pgto.Registre_Formas_PG_EmDisco: Passo.");
    trace(passo + '1');
    trace(passo + '4');
    RegCupom cabecalho = c_.buffer ? c_.buffer->cabecalho() : RegCupom();
    cabecalho.grave<"TOTAL">(total_);
    for (int k = 0; k < 4; ++k) {
        const Linha& ln = linhas_[size_t(k)];
        const bool comForma = ln.dados.formaPg >= 0;
        cabecalho.grave<"FORMAPG_COD">(comForma ? ln.dados.formaPg : -1, k);
        cabecalho.grave<"VALOR">(comForma ? TextoToValor(ln.textoValor) : Valor(), k);
        cabecalho.grave<"DATA_DEPOSITO">(comForma ? ln.dados.dataDeposito : QString(), k);
    }
    trace(passo + '5');
    if (c_.buffer) c_.buffer->BUFFER_GraveCupom(cabecalho);
    if (c_.servicos.graveCabecalhoAberto && !c_.servicos.graveCabecalhoAberto(cabecalho)) {
        frmMain().SystemLog(QStringLiteral("Formas de pagamento não gravadas no documento aberto"));
        return false;
    }
    if (frmMain().PortaECF > 0 && !registreNaImpressora(cabecalho)) return false;
    trace(passo + QStringLiteral("12"));
    trace(passo + QStringLiteral("13"));
    DevolvaFormasPagamento();
    trace(passo + QStringLiteral("14"));
    return true;
}

bool TelaPagamento::registreNaImpressora(RegCupom& cabecalho) {
    const QString passo = QStringLiteral("TfrmVendas_Pgto.Registre_Formas_PG_EmDisco: Passo.");
    const uint16_t porta = uint16_t(frmMain().PortaECF);
    const auto trate = [&](const QString& status) {
        return !c_.servicos.trateRetornoECF || c_.servicos.trateRetornoECF(status);
    };
    const auto indicador = [&](uint16_t modo) {
        if (c_.tela) c_.tela->StComunicando(modo);
    };
    QString status;
    indicador(1);
    uint16_t r = ImpFiscal_IniciaFechamentoCupom(porta, ValorToTexto(descAcres_), status);
    indicador(0);
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    if (!trate(status)) return false;
    static const char* const passos[] = {"6", "7", "7.1", "9"};
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && cabecalho.leia<"FORMAPG_COD">(k) == -1) continue;
        trace(passo + QLatin1String(passos[k]));
        indicador(1);
        r = ImpFiscal_EfetuaFormaPagamento(porta, l(k + 1).dica, ValorToTexto(cabecalho.leia<"VALOR">(k)), status);
        indicador(0);
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            MostreErro(QStringLiteral("ATENÇÃO\r\rVerifique se a descrição da forma de pagamento selecionada está gravada "
                                      "na memória do ECF. Utilize uma leitura X para ler as formas de pagamento da "
                                      "impressora fiscal."));
            return false;
        }
        if (!trate(status)) return false;
        if (status.trimmed().compare(QLatin1String("DINHEIRO"), Qt::CaseInsensitive) == 0 &&
            !l(k + 1).dica.trimmed().startsWith(QLatin1String("DINHEIRO"), Qt::CaseInsensitive) &&
            !SubstituaPorDinheiro(k + 1, cabecalho))
            return false;
    }
    trace(passo + QStringLiteral("10"));
    const ClientePagamento& cliente = c_.cliente;
    const bool vendaVale = cliente.identificado && cliente.tipo == 0 && !cliente.bloqueado && formaValeCliente_ >= 0 &&
                           l(1).dados.formaPg == formaValeCliente_;
    trace(passo + QStringLiteral("11"));
    const QString rodape = c_.servicos.rodapeCupom
                               ? c_.servicos.rodapeCupom(vendaVale, Valor::deInteiro(TextoToInteiro(numeroSerieD_)), convenios_)
                               : QString();
    indicador(1);
    r = ImpFiscal_TerminaFechamentoCupom(porta, rodape, status);
    indicador(0);
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    return trate(status);
}

// The printer lacked the line's form and took it as cash on the operator's yes: the stored line
// follows the printer, so that the payments per form agree, and the log says so with the coupon.
// False only when the header copy could not be written again.
bool TelaPagamento::SubstituaPorDinheiro(int linha, RegCupom& cabecalho) {
    Linha& ln = l(linha);
    const int32_t caixa = c_.tela ? c_.tela->caixa() : 0;
    QString descricao;
    const int32_t dinheiro = ReturnFormaDinheiro(descricao);
    RegFormaPagamento f;
    if (dinheiro < 0 || !formaLida(dinheiro, f)) {
        frmMain().CaixaLog(caixa, QStringLiteral("Cupom %1: forma \"%2\" registrada no ECF como DINHEIRO, mas não há forma "
                                                 "DINHEIRO cadastrada; pagamento gravado na própria forma")
                                      .arg(c_.numeroCupom)
                                      .arg(ln.textoForma));
        return true;
    }
    frmMain().CaixaLog(caixa, QStringLiteral("Cupom %1: forma \"%2\" registrada no ECF como DINHEIRO (%3); pagamento gravado "
                                             "como \"%4\"")
                                  .arg(c_.numeroCupom)
                                  .arg(ln.textoForma, ValorToTexto(cabecalho.leia<"VALOR">(linha - 1)), descricao.trimmed()));
    ln.dados.formaPg = dinheiro;
    ln.textoForma = descricao.trimmed();
    ln.dica = ln.dados.descricaoFiscal = f.leia<"DESCRICAOFISCAL">().trimmed();
    QString data, parceiro, cheques;
    if (DetermineDataDeposito(dinheiro, data, parceiro, cheques, cabecalho.leia<"VALOR">(linha - 1), c_)) ln.dados.dataDeposito = data;
    cabecalho.grave<"FORMAPG_COD">(dinheiro, linha - 1);
    cabecalho.grave<"DATA_DEPOSITO">(ln.dados.dataDeposito, linha - 1);
    if (c_.buffer) c_.buffer->BUFFER_GraveCupom(cabecalho);
    if (c_.servicos.graveCabecalhoAberto && !c_.servicos.graveCabecalhoAberto(cabecalho)) {
        frmMain().SystemLog(QStringLiteral("Formas de pagamento não gravadas no documento aberto"));
        return false;
    }
    return true;
}

// After a failed recording the coupon counts as closed only when the printer has no coupon open
// and its last coupon is this sale's: a printer that merely reads a subtotal of zero may still
// hold the coupon open.
bool TelaPagamento::CupomFechadoNaImpressora() {
    const uint16_t porta = uint16_t(frmMain().PortaECF);
    bool aberto = true;
    if (ImpFiscal_CupomFiscalAberto(porta, aberto) != 0 || aberto) return false;
    QString coo;
    if (ImpFiscal_NumeroCupom(porta, coo) != 0) return false;
    return c_.numeroCupom > 0 && TextoToInteiro(coo.trimmed()) == c_.numeroCupom;
}

void TelaPagamento::DevolvaFormasPagamento() {
    for (int n = 1; n <= 4; ++n) {
        LinhaPagamento& r = resultado_.linhas[size_t(n - 1)];
        r = l(n).dados;
        r.valor = r.formaPg >= 0 ? TextoToValor(l(n).textoValor) : Valor();
        r.descricaoFiscal = l(n).dica;
    }
    resultado_.total = total_;
    resultado_.pago = SomeValores();
    resultado_.troco = troco();
    resultado_.vendedorCodigo = codVendedor_;
    resultado_.vendedorNome = vendedorNome_;
    resultado_.vendedorIndice = vendedorIndice_;
    resultado_.informacaoComplementar = informacao_;
    resultado_.convenios = convenios_;
    resultado_.cupomFechado = frmMain().PortaECF > 0 && !frmMain().ModoDFe();
}

// --- Ends -------------------------------------------------------------------------------------

// The screen stays open with its lines empty. A card transaction approved for lines that are
// now given up is undone: a new attempt makes its own, and the first must not be charged too.
void TelaPagamento::RestaureEReinicie() {
    desfacaCartoes(false);
    btnOk_ = btnCancel_ = true;
    status_.clear();
    frmMain().MostrarStatus(status_);
    reiniciando_ = true;
    focalize(Campo::btnOk);
    Reinicie();
}

void TelaPagamento::RestaureECancele() {
    bloqueio_.reset();
    btnOk_ = btnCancel_ = true;
    status_.clear();
    frmMain().MostrarStatus(status_);
    desfacaCartoes(true);
    cancele();
}
