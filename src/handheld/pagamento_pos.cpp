#include "handheld/pagamento_pos.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "common/erro.h"
#include "handheld/comprovantes_pos.h"
#include "handheld/configuracao_pos.h"
#include "handheld/cupom_pos.h"
#include "handheld/registros_pos.h"
#include "handheld/servico_pos.h"
#include "customers/registry/precos_clientes.h"
#include "registry/clientes/clientes.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QDateTime>

using pagina::Esc;

const QString PagamentoAbastecimentoPOS::FalhaIniciarCarteira = QStringLiteral(
    "Falha ao iniciar venda com carteira digital.<br>Tente novamente!<br>Se o problema persistir, entre em contato com "
    "a administração ou com o responsável pela informática.");

namespace {

const QString FalhaRealizarCarteira = QStringLiteral(
    "Falha ao realizar venda com carteira digital.<br>Tente novamente!<br>Se o problema persistir, entre em contato "
    "com a administração ou com o responsável pela informática.");

QString Var(const QHash<QString, QString>& sessao, const char* nome) { return sessao.value(QLatin1String(nome)); }

QString Oculto(const char* nome, const QString& valor) {
    return QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(nome) + QStringLiteral("\" value=\"") +
           Esc(valor) + QStringLiteral("\">");
}

QString Botao(const char* legenda) {
    return QStringLiteral("<input type=\"submit\" value=\"") + QLatin1String(legenda) + QStringLiteral("\">");
}

QString SoDigitosDe(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// Minutes since the fueling ended by the automation server's clock; false when unreadable.
bool IdadeAbastecimento(Conexao* automacao, int32_t abastecimento, Valor& fim, Valor& agora) {
    Transacao t(automacao);
    t.SomenteLeitura = true;
    Consulta h(automacao, &t);
    h.definaSQL(QStringLiteral("select current_timestamp as AGORA from RDB$DATABASE"));
    if (!h.abra() || h.eof()) return false;
    const QDateTime dh = h.campo(QStringLiteral("AGORA")).dataHora();
    agora = DataHoraToSegundos(dh.toString(QStringLiteral("dd/MM/yyyy")), dh.toString(QStringLiteral("hh:mm:ss")));
    Consulta q(automacao, &t);
    q.definaSQL(QStringLiteral("select DATA, HORA from ABASTECIMENTOS where INDEXFIELD = :INDEXFIELD"));
    q.parametro("INDEXFIELD", ValorSQL(abastecimento));
    if (!q.abra() || q.eof()) return false;
    fim = DiaSerialMinutosToSegundos(q.campo(QStringLiteral("DATA")).inteiro(), q.campo(QStringLiteral("HORA")).inteiro());
    return true;
}

// The terminal's reservations go once its fueling is paid.
void LibereReservasDoTerminal(Conexao* automacao, const QString& chave) {
    Transacao t(automacao);
    Consulta q(automacao, &t);
    q.definaSQL(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 where PDV_SELECAO = :MARCA"));
    q.parametro("MARCA", ValorSQL(TextoToInteiro(CodigoReservaPOS(chave))));
    if (!q.execute() || !t.confirme()) t.desfaca();
}

}  // namespace

bool PagamentoAbastecimentoPOS::PaginaPagamentoAbastecimento(const QString& chave, PaginaTerminal& p, Modo modo,
                                                             QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    RegistroTerminais& terminais = s_.terminais();
    const ConfigPOS& config = s_.config();
    const QString vendedor = sessoes.VendedorLogado(chave);
    if (vendedor.isEmpty()) {
        msg = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");
        return false;
    }
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    const QString padrao = Var(sessao, "CLIENTE_PADRAO");
    const int32_t indiceCorrentista = TextoToInteiro(Var(sessao, "CORRENTISTA_INDEXFIELD"));
    const bool conta = indiceCorrentista > 0 &&
                       (padrao.isEmpty() || padrao == QLatin1String("0") || padrao == QLatin1String("4"));
    RegCliente cliente;
    if (conta && !ReturnCliente_ByIndex(cliente, indiceCorrentista)) {
        msg = QStringLiteral("Erro ao abrir informacoes do correntista identificado na fase anterior!");
        return false;
    }
    const bool avista = conta && padrao == QLatin1String("4");
    bool credito = modo == Modo::Credito && !conta;
    bool dinheiro = modo == Modo::Dinheiro && modo != Modo::Credito && !conta;
    bool frota = modo == Modo::Frota && !conta;
    const bool carteira = modo == Modo::Carteira && !conta && !avista;
    if (avista) {
        const QString forma = Var(sessao, "CLIENTE_MODALIDADE_PGTO");
        dinheiro = forma == QLatin1String("DIN");
        credito = forma == QLatin1String("CRE");
    }
    // A card transaction of the terminal: without an account, or a spot customer not paying cash.
    const bool cartaoSemConta = !dinheiro && !conta;
    const bool cartao = cartaoSemConta || (avista && !dinheiro);
    const bool correntista = conta && !avista;

    const Valor valor = TextoToValor(Var(sessao, "ABASTECIMENTO_VALOR"));
    const Valor ppl = TextoToValor3Dec(Var(sessao, "ABASTECIMENTO_PPL"));
    Valor volume = TextoToValor3Dec(Var(sessao, "ABASTECIMENTO_VOLUME"));
    const int32_t abastecimento = TextoToInteiro(Var(sessao, "ABASTECIMENTO_INDEXFIELD"));
    const QString bico = IntToStrZeros(2, TextoToInteiro(Var(sessao, "ABASTECIMENTO_BICO")));
    const QString sigla = Var(sessao, "ABASTECIMENTO_COMBUSTIVEL_SIGLA");
    const int32_t produto = TextoToInteiro(Var(sessao, "ABASTECIMENTO_COMBUSTIVEL_CODIGOPEMU"));
    Valor pplPago = ppl;
    Valor valorPagar = valor;

    if (cartaoSemConta) {
        Valor fim, agora;
        if (!IdadeAbastecimento(s_.conexaoAutomacao(), abastecimento, fim, agora)) {
            msg = QStringLiteral("Erro SQL ao ler<br>informacoes do <br>abastecimento!");
            return false;
        }
        const int limite = config.MinutosAbastecimentosTerminados;
        if (limite > 0 && agora - fim > Valor::deInteiro(int64_t(limite) * 60)) {
            msg = QStringLiteral("Abastecimento antigo (finalizado ha mais ") + QString::number(limite) +
                  QStringLiteral("min) so podera ser recebido em DINHEIRO!");
            return false;
        }
    }
    if (valor <= Valor()) {
        msg = QStringLiteral("Nenhum valor<br>a ser pago foi<br>informado na seção<br>anterior!");
        return false;
    }
    const int32_t codVendedor = TextoToInteiro(Var(sessao, "VENDEDOR_CODIGOPEMU"));
    const QString serie = terminais.NumeroSerieTerminal(chave);
    const int32_t rv = RVAtual(s_.conexaoServidor(), serie, codVendedor, true);
    // A fueling the pump already tied to a payment form carries its price, unless the customer has
    // special prices.
    const bool modalidadeVazia = Var(sessao, "MODALIDADE_PGTO").isEmpty();
    const bool precoEspecial = Var(sessao, "CLIENTE_POSSUI_PRECO_ESPECIAL") == QLatin1String("T") || modalidadeVazia;
    if (precoEspecial && !conta) {
        int32_t grupo = 0;
        if (credito) {
            grupo = config.PrecoEspecialCredito;
        } else if (dinheiro) {
            QString descricao;
            const int32_t indiceDinheiro = ReturnFormaDinheiro(descricao);
            if (indiceDinheiro <= 0) {
                msg = QStringLiteral("Forma de pagamento \"DINHEIRO\" NAO foi encontrada!");
                return false;
            }
            RegFormaPagamento forma;
            if (!ReturnFormaPagamento_ByIndex(indiceDinheiro, forma)) {
                msg = QStringLiteral("NAO foi possivel ler informacoes da forma de pagamento \"DINHEIRO\" (") +
                      QString::number(indiceDinheiro) + QStringLiteral(")!");
                return false;
            }
            grupo = forma.leia<"CODTABELAPRECOESPECIAL">();
        } else if (modalidadeVazia) {
            grupo = config.PrecoEspecialDebito;
        }
        if (grupo > 0 && config.Precos != nullptr)
            valorPagar = config.Precos->CalculePrecoEspecial(grupo, TextoToInteiro(bico), ppl, valor, volume, pplPago);
    }
    // The account customer's special prices.
    if (conta && precoEspecial) {
        CalculeQuantidadePeloTotal(volume, valor, ppl);
        Valor base = ppl;
        if (Var(sessao, "CLIENTE_POSSUI_PRECO_ESPECIAL") == QLatin1String("T")) {
            RegBico b;
            if (!ReturnBico_ByCodigoVenda(TextoToInteiro(bico), b)) {
                msg = QStringLiteral("Bico \"") + Esc(Var(sessao, "ABASTECIMENTO_BICO")) + QStringLiteral("\" NAO<br>encontrado!");
                return false;
            }
            RegProduto produtoBico;
            if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), produtoBico)) {
                msg = QStringLiteral("Erro ao ler informacoes do produto vinculado ao bico!");
                return false;
            }
            base = produtoBico.leia<"VENDAFINAL">();
        }
        valorPagar = CalculePrecoEspecialCliente(cliente.leia<"CODIGOPEMU">(), TextoToInteiro(bico), pplPago, valor,
                                                 volume, base);
    }

    QStringList comprovante;
    if (!dinheiro) {
        comprovante << QStringLiteral("POS NS:") + serie + QStringLiteral(" RV:") + IntToStrZeros(7, rv);
        const int32_t codCliente = TextoToInteiro(Var(sessao, "CLIENTE_CODIGOPEMU"));
        if (codCliente > 0)
            comprovante << QStringLiteral("CL: ") + QString::number(codCliente) + QStringLiteral(" - ") +
                               UpperCaseSemAcentos(Var(sessao, "CLIENTE_NOMEFANTASIA"));
        comprovante << QStringLiteral("AB ") + QString::number(abastecimento) + QStringLiteral(": ") + bico +
                           QLatin1Char(' ') + sigla + QLatin1Char(' ') + ValorToTexto3Dec(volume) +
                           QStringLiteral("Lm3xR$") + ValorToTexto3Dec(pplPago);
        if (pplPago != ppl)
            comprovante << QStringLiteral("PPL BICO: R$") + ValorToTexto3Dec(ppl) + QStringLiteral(" (R$") +
                               ValorToTexto(valor) + QLatin1Char(')');
        comprovante << QStringLiteral("OP: ") + UpperCaseSemAcentos(vendedor);
    }

    const QString b = Esc(s_.config().EnderecoServidorPHP);
    const bool toque = terminais.EhTerminalTelaToque(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    if (correntista) {
        p << QStringLiteral("<form name=\"frmMain\" action=\"") + b + QStringLiteral("veruzid.php?action=PGAB_PGCORRENTISTA\">");
    } else if (dinheiro) {
        p << QStringLiteral("<form name=\"frmMain\" action=\"") + b + QStringLiteral("veruzid.php\">")
          << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"PGAB_PGDINHEIRO\">");
    } else if (carteira && !toque) {
        p << QStringLiteral("<form name=\"frmMain\" action=\"") + b + QStringLiteral("getsitef_trn1.php\" method=\"GET\">");
    } else {
        if (cartaoSemConta && !carteira && config.ViaIdentificada && !toque)
            p << QStringLiteral("<pre>") + CentralizeTexto(QStringLiteral("VIA DO ESTABELECIMENTO"), LarguraComprovantePOS) +
                     QStringLiteral("</pre>");
        p << QStringLiteral("<form name=\"frmMain\" action=\"") + b + QStringLiteral("getsitef_trn1.php\" method=\"SITEF\">");
    }
    std::shared_ptr<TItauPedido> pedido;
    TItauLojaCaixa caixa;
    if (carteira) {
        DadosPedidoCarteira d{valor, valorPagar, ppl, pplPago, volume, bico, sigla};
        if (!PrepareCarteira(chave, d, pedido, caixa, msg)) return false;
    }
    p << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << AlinheTextoEsquerda(QStringLiteral("- PGTO ABASTECIMENTO -"), 21) + QStringLiteral("<br>")
      << QStringLiteral("> Bico: ") + bico + QStringLiteral(" - ") + Esc(sigla) + QStringLiteral("<br>")
      << QStringLiteral(">   L/M3") + AlinheTextoDireita(ValorToTexto3Dec(volume), 9) + QStringLiteral("<br>")
      << QStringLiteral(">   x R$") + AlinheTextoDireita(ValorToTexto3Dec(ppl), 9) + QStringLiteral("<br>")
      << QStringLiteral(">   = R$") + AlinheTextoDireita(ValorToTexto(valor), 9) + QStringLiteral("<br>");
    if (valorPagar != valor) {
        const Valor diferenca = valorPagar - valor;
        p << QStringLiteral(">*  x R$") + AlinheTextoDireita(ValorToTexto3Dec(pplPago), 9) + QStringLiteral("<br>")
          << (diferenca >= Valor()
                  ? QStringLiteral(">* Acre.") + AlinheTextoDireita(QStringLiteral("+") + ValorToTexto(diferenca), 9)
                  : QStringLiteral(">* Desc.") + AlinheTextoDireita(QStringLiteral("-") + ValorToTexto(-diferenca), 9)) +
                 QStringLiteral("<br>")
          << QStringLiteral(">   = R$") + AlinheTextoDireita(ValorToTexto(valorPagar), 9) + QStringLiteral("<br>");
    }
    p << QStringLiteral("<p>");
    const bool aguardando = carteira && terminais.AguardandoPagamentoCarteira(chave);
    if (carteira) {
        if (toque) {
            p << Oculto("ITAUQRCODE", pedido->idPedido.isEmpty() ? QStringLiteral("AGUARDE") : caixa.qrCode());
        } else if (aguardando) {
            p << QStringLiteral("> Aguardando pagamento...");
        } else if (!pedido->idPedido.isEmpty()) {
            p << QStringLiteral("<pre>\\qrcodestart 0 1 ") + Esc(caixa.qrCode()) + QStringLiteral("\\qrcodeend</pre>");
            for (int i = 0; i < 6; ++i) p << QStringLiteral("<pre> </pre>");
            terminais.MarqueAguardandoPagamentoCarteira(chave);
        } else {
            p << QStringLiteral("> Processando, aguarde...");
        }
    } else if (cartao) {
        p << Oculto("VALOR", ValorToTexto(valorPagar));
        if (credito) {
            p << Oculto("TRANS_HAB", QStringLiteral("30;26")) << Oculto("TIPO_TRN", QStringLiteral("1"))
              << Oculto("MOD_TRN", QStringLiteral("0"));
        } else if (frota && !avista) {
            p << Oculto("TRANS_HAB", QStringLiteral("3020;3022")) << Oculto("TIPO_TRN", QStringLiteral("1"))
              << Oculto("PAR_TRN_1115_1", QString::number(ReturnCodigoBarrasProduto_ByIndex(produto).parteInteira()) +
                                              QLatin1Char(',') + sigla + QLatin1Char(',') +
                                              SoDigitosDe(ValorToTexto3Dec(volume)) + QLatin1Char(',') +
                                              SoDigitosDe(ValorToTexto(valor)) + QLatin1Char(';'));
        } else {
            p << Oculto("TRANS_HAB", QStringLiteral("16;3014")) << Oculto("TIPO_TRN", QStringLiteral("1"))
              << Oculto("MOD_TRN", QStringLiteral("0"));
        }
    } else if (dinheiro) {
        const QString versao = terminais.VersaoTerminal(chave);
        p << QStringLiteral("> Valor recebido R$:<br>")
          << (versao.startsWith(QLatin1String("B03")) || versao.startsWith(QLatin1String("03"))
                  ? QStringLiteral("<input type=\"text\" name=\"valor_recebido\"><br>")
                  : QStringLiteral("<input type=\"text\" name=\"valor_recebido\" data-swex-keymap=\"currency\"><br>"))
          << QStringLiteral("<p>");
    }
    for (qsizetype i = 0; cartao && i < comprovante.size(); ++i)
        p << QStringLiteral("<input type=\"hidden\" name=\"IMP_") + IntToStrZeros(2, comprovante.size() - i) +
                 QStringLiteral("\" value=\"") + Esc(comprovante[i].left(38)) + QStringLiteral("\">");
    if (credito) {
        if (!terminais.EhSmartphone(chave) && !terminais.EhGPOS700Nenhum(chave)) p << Botao("Pagar no CREDITO");
    } else if (carteira) {
        p << Botao("Consultar pagamento");
        if (terminais.AguardandoPagamentoCarteira(chave))
            p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=PGAB_CARDIG_CANCEL\">( ") +
                     AlinheTextoEsquerda(QStringLiteral("Cancelar"), 16) + QStringLiteral(" )</a>");
    } else if (!dinheiro && !correntista) {
        p << (frota ? Botao("Pagar com FROTA") : Botao("Pagar no DEBITO"));
    } else if (dinheiro && !config.DesabilitarDinheiro) {
        p << Botao("Pagar DINHEIRO");
    }
    if (correntista) p << Botao("Efetuar pgto");
    const bool esperaCarteira = carteira && terminais.AguardandoPagamentoCarteira(chave);
    if (!esperaCarteira)
        p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=MAIN\">( ") +
                 AlinheTextoEsquerda(QStringLiteral("Retornar"), 16) + QStringLiteral(" )</a>");
    p << QStringLiteral("</form>");
    // The card transaction starts at once; a changed price waits for the attendant's button.
    if (cartaoSemConta && !esperaCarteira && valorPagar == valor)
        p << QStringLiteral("<script>document.frmMain.submit();</script>");
    pagina::RodapeHTML(p);
    sessoes.GraveSessao(chave, QStringLiteral("PGAB_SHOWABAST"),
                        {QStringLiteral("ABASTECIMENTO_VALOR_PAGO"), QStringLiteral("ABASTECIMENTO_PPL_PAGO")},
                        {ValorToTexto(valorPagar), ValorToTexto3Dec(pplPago)});
    return true;
}

int PagamentoAbastecimentoPOS::PGAB_TEFRespostaTransacao(const QString& chave, const RequisicaoTerminal& r,
                                                          bool pagoEmDinheiro, QString& msg, PaginaTerminal& p) {
    bool dinheiro = pagoEmDinheiro;
    msg.clear();
    SessoesTerminal& sessoes = s_.sessoes();
    RegistroTerminais& terminais = s_.terminais();
    const ConfigPOS& config = s_.config();
    // A wallet order of the terminal is followed at the wallet first: only a paid one goes on.
    const std::shared_ptr<TItauPedido> pedido = terminais.PedidoCarteiraTerminal(chave);
    const bool carteira = pedido != nullptr;
    if (carteira) {
        int resultado = NaoRealizado;
        if (SigaPedidoCarteira(chave, pedido, resultado, msg, p)) return resultado;
    }
    QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    // The wallet's own answer: no card transaction took place.
    if (carteira) {
        sessao.insert(QStringLiteral("SITEF_CODRESP"), QStringLiteral("0"));
        sessao.insert(QStringLiteral("SITEF_NSU_SITEF"), QStringLiteral("1"));
    }
    const int32_t indiceCorrentista = TextoToInteiro(Var(sessao, "CORRENTISTA_INDEXFIELD"));
    RegCliente cliente;
    if (indiceCorrentista >= 1 && !ReturnCliente_ByIndex(cliente, indiceCorrentista)) {
        msg = QStringLiteral("Erro ao abrir informacoes do CORRENTISTA selecionado na fase anterior! Pagamento NAO realizado!");
        return NaoRealizado;
    }
    // A customer of situation 4 pays at the terminal like any other.
    const bool naConta = indiceCorrentista >= 1 && cliente.leia<"SITUACAO">() != 4;
    const int32_t vendedor = TextoToInteiro(Var(sessao, "VENDEDOR_CODIGOPEMU"));
    const int32_t abastecimento = TextoToInteiro(Var(sessao, "ABASTECIMENTO_INDEXFIELD"));
    const Valor devido = TextoToValor(Var(sessao, "ABASTECIMENTO_VALOR_PAGO"));
    const QString codResp = Var(sessao, "SITEF_CODRESP");
    const QString textoValor = Var(sessao, "SITEF_VALOR");
    Valor pago = textoValor.contains(QLatin1Char(','))
                     ? TextoToValor(textoValor)
                     : Valor::deBruto(int64_t(TextoToInteiro(textoValor)) * (Valor::Escala / 100));
    const int codTrans = TextoToInteiro(Var(sessao, "SITEF_CODTRANS"));
    if (codTrans == 0 || carteira) pago = devido;
    bool sucesso = TextoToInteiro(codResp) == 0 && TextoToInteiro(Var(sessao, "SITEF_NSU_SITEF")) >= 1;
    const int tipo = !Var(sessao, "AV_PAGAR").isEmpty()       ? PagamentoPOS::Avulso
                     : !Var(sessao, "PRESET_PAGAR").isEmpty() ? PagamentoPOS::Preset
                                                               : PagamentoPOS::Abastecimento;
    // The preset's nozzle is no longer held for this terminal, whatever the answer.
    if (tipo == PagamentoPOS::Preset) LibereReservasTerminalPOS(s_.conexaoServidor(), chave, int(TipoReservaPOS::BicoPreset));
    Valor recebido;
    if (dinheiro) {
        sucesso = true;
        recebido = Valor::deBruto(TextoToValor(r.valor(QStringLiteral("QUERY.VALOR_RECEBIDO="))).bruto() / 100);
        if (recebido == Valor()) recebido = pago;
        if (pago > recebido) {
            msg = QStringLiteral("Valor informado<br>R$ ") + ValorToTextoMilhar(2, recebido) +
                  QStringLiteral(" e insufici-<br>ente para realizar<br>o pagamento!<br><p>Por favor, verifique<br>sua digitacao.");
            return RecebidoInsuficiente;
        }
    }
    if (naConta) {
        sucesso = true;
        dinheiro = false;
    }
    // An answer or a cash form that reaches a session without its fueling (a repeated request
    // after the payment cleared the session) has nothing to pay.
    if (sucesso && ((tipo == PagamentoPOS::Abastecimento && abastecimento < 1) ||
                    (tipo == PagamentoPOS::Preset && TextoToInteiro(Var(sessao, "PRESET_BICO_LMC")) < 1))) {
        msg = QStringLiteral("Nenhum valor<br>a ser pago foi<br>informado na seção<br>anterior!");
        return NaoRealizado;
    }

    const bool toque = terminais.EhTerminalTelaToque(chave);
    const QString b = Esc(config.EnderecoServidorPHP);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("RETORNO TRANSACAO"), 19) + QStringLiteral("-<br>")
      << QStringLiteral("<p>");
    Valor saldo;
    int32_t rv = 0;
    if (!sucesso) {
        if (config.ViaIdentificada && !toque) p << ComprovanteRecusaPOS(codResp);
        p << QStringLiteral("> Pagamento *NAO*<br>") << QStringLiteral(">    realizado!  <br>");
        if (!codResp.isEmpty())
            p << (toque ? QStringLiteral(">  Cod resposta: ") : QStringLiteral(">  Cod Sitef: ")) + Esc(codResp) +
                     QStringLiteral("<br>");
    } else {
        QString tipoCartao = QStringLiteral("DIN");
        if (codTrans == 1) tipoCartao = QStringLiteral("DEB");
        if (codTrans == 2) tipoCartao = QStringLiteral("CRE");
        if (carteira) tipoCartao = QStringLiteral("CDG");
        QString bandeira = Var(sessao, "SITEF_BANDEIRA");
        if (toque && !terminais.EhSmartphone(chave) && !terminais.EhGPOS700Nenhum(chave) &&
            TextoToInteiro(Var(sessao, "SITEF_REDE_AUT")) == 4)
            bandeira = NormalizeBandeira(bandeira, tipoCartao);
        FormaCartaoPOS forma;
        if (naConta) {
            RegFormaPagamento f;
            if (!ReturnFormaValeCliente(f)) {
                msg = QStringLiteral("Forma de pagamento configurada para pagamento de CORRENTISTA NAO encontrada! "
                                     "Pagamento NAO efetuado!");
                return NaoRealizado;
            }
            forma = {f.leia<"DESCRICAO">(), f.chave(), f.leia<"CODIGOPEMU">()};
        } else if (!LocalizeFormaPagamentoCartao(tipoCartao, Var(sessao, "SITEF_REDE_AUT"), bandeira, forma)) {
            forma = FormaCartaoPOS();
            if (tipoCartao == QLatin1String("CRE")) forma.codigoPemu = config.FormaPadraoCredito;
            if (tipoCartao == QLatin1String("DEB")) forma.codigoPemu = config.FormaPadraoDebito;
            if (tipoCartao == QLatin1String("DIN")) forma.codigoPemu = ReturnFormaDinheiroAlt();
            if (carteira && config.Carteira) forma.codigoPemu = config.Carteira->codigoFormaPagamento;
            RegFormaPagamento f;
            if (forma.codigoPemu > 0 && ReturnFormaPagamento_ByCodigoPemu(forma.codigoPemu, f))
                forma.descricao = f.leia<"DESCRICAO">();
        }
        PagamentoPOS pg;
        pg.terminal = chave;
        pg.numeroSerie = terminais.NumeroSerieTerminal(chave);
        pg.rv = rv = RVAtual(s_.conexaoServidor(), pg.numeroSerie, vendedor, true);
        pg.dataHora = ReturnSegundosAgora();
        pg.tipo = tipo;
        pg.codTransacao = abastecimento;
        pg.vendedor = vendedor;
        pg.formaPgto = forma.codigoPemu;
        pg.valor = pago;
        pg.valorLinha = dinheiro ? recebido : pago;
        pg.valorDevido = devido;
        for (const QString& c : CamposRespostaSitef()) pg.sitef.insert(c, sessao.value(c));
        // The wallet's NSU is always 1: its order, finished once at the wallet, is what pays once.
        pg.respostaCartao = !dinheiro && !naConta && !carteira;
        pg.cruzaNsuAutorizacao = !toque;
        const int32_t cliente = TextoToInteiro(Var(sessao, "CLIENTE_CODIGOPEMU"));
        if (!Var(sessao, "CLIENTE_CPFCNPJ").isEmpty())
            pg.consumidor = QStringLiteral("CPFCNPJ:") + Var(sessao, "CLIENTE_CPFCNPJ");
        if (cliente > 0) pg.consumidor = QStringLiteral("CODPEMU:") + QString::number(cliente);
        const char* prefixo = cliente < 1 ? "CLIENTE_" : "CORRENTISTA_";
        pg.placa = sessao.value(QLatin1String(prefixo) + QStringLiteral("PLACA"));
        pg.km = TextoToInteiro(sessao.value(QLatin1String(prefixo) + QStringLiteral("KM")));
        pg.requisicao = sessao.value(QLatin1String(prefixo) + QStringLiteral("REQUISICAO"));
        pg.tabelaPreco = Var(sessao, "CLIENTE_TABELA_PRECO");
        pg.presetBicoLMC = TextoToInteiro(Var(sessao, "PRESET_BICO_LMC"));
        pg.presetBicoHexa = Var(sessao, "PRESET_BICO_HEXA");
        const ResultadoRegistroPOS gravado = RegistrePagamentoPOS(s_.conexaoServidor(), s_.conexaoAutomacao(), pg);
        switch (gravado.falha) {
        case ResultadoRegistroPOS::Nenhuma:
            if (gravado.pendente)
                frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"),
                                           QStringLiteral("PGAB_TEFRespostaTransacao: abastecimento ") +
                                               QString::number(abastecimento) +
                                               QStringLiteral(" pago; transação pendente para o servidor: ") + gravado.erro);
            break;
        case ResultadoRegistroPOS::RespostaJaRegistrada:
            msg = QStringLiteral("Este pagamento<br>ja foi registrado!<br>Nada foi alterado.");
            return NaoRealizado;
        case ResultadoRegistroPOS::Status:
            msg = QStringLiteral("PAGAMENTO realizado, porem, erro SQL ao buscar dados do abastecimento! Registre-o "
                                 "manualmente no PDV");
            return NaoRealizado;
        case ResultadoRegistroPOS::Transacao:
            msg = QStringLiteral("PAGAMENTO REALIZADO, porem, erro ao atribui-lo a tabela de transacoes! Faca a baixa "
                                 "manual deste abastecimento!");
            return NaoRealizado;
        case ResultadoRegistroPOS::UltimoVendedor:
            msg = QStringLiteral("PAGAMENTO REALIZADO, porem, erro ao atribui-lo a tabela VERUZID_ULTAB_VEND! Faca a "
                                 "baixa manual deste abastecimento!");
            return NaoRealizado;
        case ResultadoRegistroPOS::LinhaPagamento:
        case ResultadoRegistroPOS::Atualizacao:
            msg = QStringLiteral("PAGAMENTO REALIZADO, porem, erro ao atribui-lo ao abastecimento! Faca manualmente no PDV (") +
                  (gravado.falha == ResultadoRegistroPOS::LinhaPagamento
                       ? (tipo == PagamentoPOS::Preset ? QStringLiteral("3") : QStringLiteral("1"))
                       : QStringLiteral("2")) +
                  QStringLiteral(")!");
            frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"), QStringLiteral("PGAB_TEFRespostaTransacao: ") + msg);
            return NaoRealizado;
        }
        if (tipo == PagamentoPOS::Abastecimento) {
            saldo = gravado.saldo;
            terminais.DefinaUltimoVendedorPago(chave, vendedor);
            LibereReservasDoTerminal(s_.conexaoAutomacao(), chave);
        }
        // The pump of a preset paid by card is set to the card's price before the customer fuels
        // the amount paid. The payment stands whatever the automation makes of the request.
        bool precoNaoAlterado = false;
        if (tipo == PagamentoPOS::Preset &&
            s_.SoliciteMudancaPrecoPreset(pg.presetBicoLMC, vendedor, tipoCartao) == ServicoPOS::PrecoPreset::Falhou) {
            precoNaoAlterado = true;
            frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"),
                                       QStringLiteral("PGAB_TEFRespostaTransacao: preset ") + QString::number(gravado.preset) +
                                           QStringLiteral(" pago; preço ") + tipoCartao + QStringLiteral(" do bico ") +
                                           QString::number(pg.presetBicoLMC) + QStringLiteral(" não pedido à automação"));
        }
        p << QStringLiteral("> Pagamento de<br>") << QStringLiteral("> R$ ") + ValorToTexto(pago) + QStringLiteral("<br>")
          << QStringLiteral("> registrado!<br>");
        if (!forma.descricao.isEmpty()) p << QStringLiteral("> ") + Esc(forma.descricao.left(18)) + QStringLiteral("<br>");
        if (saldo > Valor())
            p << AlinheTextoEsquerda(QStringLiteral("> Saldo"), 7) +
                     AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTexto(saldo), 14) + QStringLiteral("<br>");
        p << (dinheiro || naConta ? QStringLiteral("<p>")
                       : QStringLiteral("> NSU ") + Esc(Var(sessao, "SITEF_NSU_SITEF")) + QStringLiteral("<br>"));
        if (precoNaoAlterado) p << QStringLiteral("> Preco do bico NAO<br>") << QStringLiteral("> foi alterado!<br>");
    }
    const auto link = [&](const QString& destino, const QString& legenda) {
        return QStringLiteral("<a href=\"") + b + destino + QStringLiteral("\">( ") + AlinheTextoEsquerda(legenda, 16) +
               QStringLiteral(" )</a>");
    };
    p << QStringLiteral("<p>")
      << link(QStringLiteral("veruzid.php"), tipo == PagamentoPOS::Preset && sucesso ? QStringLiteral("Preset bico")
                                                                                    : QStringLiteral("Finalizar"));
    if (tipo == PagamentoPOS::Abastecimento && sucesso && config.ImpressaoCFe && !terminais.EhSmartphone(chave) &&
        !terminais.EhGPOS700Nenhum(chave))
        p << link(QStringLiteral("veruzid.php/req?action=main_load_impCFe@") + QString::number(vendedor),
                  QStringLiteral("Imprimir CFe"));
    if (sucesso && dinheiro) {
        DadosComprovanteDinheiro d;
        d.nomeFantasia = config.NomeEmpresa;
        d.cnpj = config.CNPJEmpresa;
        d.data = ReturnDataAtual();
        d.hora = ReturnHoraAtual();
        d.vendedorLogin = Var(sessao, "VENDEDOR_LOGIN");
        d.vendedorCodigo = Var(sessao, "VENDEDOR_CODIGOID");
        d.bico = Var(sessao, "ABASTECIMENTO_BICO");
        d.combustivel = Var(sessao, "ABASTECIMENTO_COMBUSTIVEL_SIGLA");
        d.valorAbastecimento = TextoToValor(Var(sessao, "ABASTECIMENTO_VALOR"));
        d.valorPago = pago;
        d.recebido = recebido;
        d.abastecimento = abastecimento;
        d.rv = rv;
        p << ComprovanteDinheiroPOS(d);
    }
    if (sucesso && naConta) {
        DadosConfissaoDivida d;
        d.nomeFantasia = config.NomeEmpresa;
        d.razaoSocial = config.RazaoSocialEmpresa;
        d.cnpj = config.CNPJEmpresa;
        d.data = ReturnDataAtual();
        d.hora = ReturnHoraAtual();
        d.vendedorLogin = Var(sessao, "VENDEDOR_LOGIN");
        d.vendedorCodigo = Var(sessao, "VENDEDOR_CODIGOID");
        d.abastecimento = abastecimento;
        d.rv = rv;
        d.clienteFantasia = cliente.leia<"NOME">();
        d.clienteRazao = cliente.leia<"RAZAOSOCIAL">();
        d.clienteCPF = QString(cliente.leia<"CPF">()).trimmed();
        d.clienteCNPJ = QString(cliente.leia<"CNPJ">()).trimmed();
        d.placa = Var(sessao, "CORRENTISTA_PLACA");
        d.km = Var(sessao, "CORRENTISTA_KM");
        d.requisicao = Var(sessao, "CORRENTISTA_REQUISICAO");
        d.valorPago = pago;
        d.volume = TextoToValor3Dec(Var(sessao, "ABASTECIMENTO_VOLUME"));
        d.pplPago = TextoToValor3Dec(Var(sessao, "ABASTECIMENTO_PPL_PAGO"));
        d.descricaoBico = Var(sessao, "ABASTECIMENTO_BICO_DESCRICAO");
        p << ConfissaoDividaPOS(d);
    }
    if (sucesso) {
        sessoes.LimpeSessao(chave);
        terminais.LibereCarteiraTerminal(chave);
    }
    pagina::RodapeHTML(p);
    return Pronta;
}

bool PagamentoAbastecimentoPOS::PrepareCarteira(const QString& chave, const DadosPedidoCarteira& d,
                                               std::shared_ptr<TItauPedido>& pedido, TItauLojaCaixa& caixa,
                                               QString& msg) {
    RegistroTerminais& terminais = s_.terminais();
    const ConfigPOS& config = s_.config();
    try {
        if (!config.Carteira) throw ErroSistema(QStringLiteral("carteira digital não configurada"));
        std::optional<TItauLojaCaixa> lembrado = terminais.CaixaCarteiraTerminal(chave);
        if (!lembrado) {
            const TItauLojaCaixa* encontrado = config.Carteira->loja.LocalizeCaixa(chave);
            if (encontrado == nullptr) {
                msg = QStringLiteral("Falha ao iniciar venda com carteira digital:<br>Este terminal \"") + Esc(chave) +
                      QStringLiteral("\" não foi cadastrado no módulo gerencial");
                return false;
            }
            lembrado = *encontrado;
            terminais.DefinaCaixaCarteiraTerminal(chave, *encontrado);
        }
        caixa = *lembrado;
        pedido = terminais.PedidoCarteiraTerminal(chave);
        // An order paid at the bank is taken up only for its own fueling: another fueling neither
        // gets it nor a new order while it waits.
        if (pedido && (pedido->status == StatusPedidoItau::Pago || pedido->status == StatusPedidoItau::Finalizado)) {
            const Valor valor = d.valorPagar != d.valor ? d.valorPagar : d.valor;
            const QString descricao = QStringLiteral("Bico: ") + d.bico + QStringLiteral(" - ") + d.sigla;
            if (pedido->valor != valor || pedido->itens.size() != 1 || pedido->itens.first().descricao != descricao ||
                pedido->itens.first().quantidade != d.volume) {
                msg = QStringLiteral("Pedido do carrinho ") + QString::number(pedido->carrinhoId) +
                      QStringLiteral(" ja pago na carteira digital e ainda nao registrado.<br>Conclua-o antes!");
                pedido.reset();
                return false;
            }
        }
        if (pedido) return true;
        auto novo = std::make_shared<TItauPedido>(s_.conexaoServidor());
        novo->dataHoraCriacao = ReturnSegundosAgora();
        novo->municipio = config.CidadeEmpresa;
        novo->valor = d.valor;
        Valor preco = d.ppl;
        if (d.valorPagar != d.valor) {
            novo->valor = d.valorPagar;
            if (d.valorPagar < d.valor) novo->valorDesconto = d.valor - d.valorPagar;
            preco = d.pplPago;
        }
        novo->carrinhoId = novo->NovoIndexField();
        novo->itens << TItauPedidoItem{QStringLiteral("1"), preco, d.volume,
                                       QStringLiteral("Bico: ") + d.bico + QStringLiteral(" - ") + d.sigla};
        terminais.DefinaPedidoCarteiraTerminal(chave, novo);
        pedido = std::move(novo);
        return true;
    } catch (const std::exception& e) {
        msg = FalhaIniciarCarteira;
        frmMain().SystemLog(QStringLiteral("Falha ao iniciar venda com carteira digital: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PagamentoAbastecimentoPOS::SigaPedidoCarteira(const QString& chave, const std::shared_ptr<TItauPedido>& pedido,
                                                  int& resultado, QString& msg, PaginaTerminal& p) {
    RegistroTerminais& terminais = s_.terminais();
    const ConfigPOS& config = s_.config();
    resultado = NaoRealizado;
    bool pagoNoBanco = false;
    try {
        const std::optional<TItauLojaCaixa> caixa = terminais.CaixaCarteiraTerminal(chave);
        if (!caixa || !config.Carteira) throw ErroSistema(QStringLiteral("Terminal não foi informado."));
        TItauMain& cliente = config.Carteira->cliente;
        if (pedido->idPedido.isEmpty()) {
            cliente.CriePedido(*caixa, *pedido);
        } else if (TextoToInteiro(s_.sessoes().LeiaCampoSessao(chave, QStringLiteral("SITEF_CODRESP"))) == 4) {
            cliente.CancelePedido(*caixa, *pedido);
        } else {
            const QString id = pedido->idPedido;
            const int32_t carrinho = pedido->carrinhoId;
            const Valor valor = pedido->valor;
            cliente.ConsultePedido(*caixa, *pedido);
            // The wallet's answer must be this order's before its status counts.
            if (pedido->idPedido != id || pedido->carrinhoId != carrinho || pedido->valor != valor)
                throw ErroSistema(QStringLiteral("Retorno do servidor não corresponde ao pedido ") + id);
        }
        // Paid at the bank: finished there and stored here before the payment is recorded. A
        // failure on the way keeps the order on the terminal, so the next poll takes it up again
        // instead of a new order the customer would pay once more.
        if (pedido->status == StatusPedidoItau::Pago || pedido->status == StatusPedidoItau::Finalizado) {
            pagoNoBanco = true;
            if (pedido->status == StatusPedidoItau::Pago) {
                pedido->status = StatusPedidoItau::Finalizado;
                cliente.AltereStatusPedido(*caixa, *pedido);
            }
            pedido->GraveRegistro();
            return false;
        }
    } catch (const std::exception& e) {
        // An order the bank knows goes only once the bank has cancelled it: a failed poll may
        // hide a payment the customer already made.
        if (!pagoNoBanco) {
            if (pedido->idPedido.isEmpty()) terminais.DefinaPedidoCarteiraTerminal(chave, nullptr);
            else LibereCarteira(chave);
        }
        msg = FalhaRealizarCarteira;
        frmMain().SystemLog(QStringLiteral("Falha ao realizar venda com carteira digital: ") + QString::fromUtf8(e.what()));
        return true;
    }
    if (pedido->status == StatusPedidoItau::Cancelado) {
        msg = QStringLiteral("Pedido cancelado!");
        terminais.DesmarqueAguardandoPagamentoCarteira(chave);
        return true;
    }
    // Still open: the wallet page again, for the attendant to ask once more.
    if (PaginaPagamentoAbastecimento(chave, p, Modo::Carteira, msg)) resultado = Pronta;
    return true;
}

PagamentoAbastecimentoPOS::Liberacao PagamentoAbastecimentoPOS::LibereCarteira(const QString& chave) {
    RegistroTerminais& terminais = s_.terminais();
    const std::shared_ptr<TItauPedido> pedido = terminais.PedidoCarteiraTerminal(chave);
    if (!pedido || pedido->idPedido.isEmpty()) {
        terminais.LibereCarteiraTerminal(chave);
        return Liberacao::Liberado;
    }
    terminais.DesmarqueAguardandoPagamentoCarteira(chave);
    const auto pago = [](const TItauPedido& x) {
        return x.status == StatusPedidoItau::Pago || x.status == StatusPedidoItau::Finalizado;
    };
    if (pago(*pedido)) return Liberacao::Pago;
    try {
        const std::optional<TItauLojaCaixa> caixa = terminais.CaixaCarteiraTerminal(chave);
        if (!caixa || !s_.config().Carteira) throw ErroSistema(QStringLiteral("Terminal não foi informado."));
        TItauMain& cliente = s_.config().Carteira->cliente;
        // Read into a copy: an answer that is not this order's must not change it.
        TItauPedido lido;
        lido.idPedido = pedido->idPedido;
        cliente.ConsultePedido(*caixa, lido);
        if (lido.idPedido != pedido->idPedido || lido.carrinhoId != pedido->carrinhoId || lido.valor != pedido->valor)
            throw ErroSistema(QStringLiteral("Retorno do servidor não corresponde ao pedido ") + pedido->idPedido);
        pedido->status = lido.status;
        pedido->transacaoId = lido.transacaoId;
        if (pago(*pedido)) return Liberacao::Pago;
        if (pedido->status != StatusPedidoItau::Cancelado) cliente.CancelePedido(*caixa, *pedido);
    } catch (const std::exception& e) {
        frmMain().SystemLog(QStringLiteral("Falha ao cancelar pedido da carteira digital: ") + QString::fromUtf8(e.what()));
        return Liberacao::Mantido;
    }
    if (pedido->status != StatusPedidoItau::Cancelado) return Liberacao::Mantido;
    terminais.LibereCarteiraTerminal(chave);
    return Liberacao::Liberado;
}

bool PagamentoAbastecimentoPOS::CarteiraDigital_CancelePedido(const QString& chave, QString& msg, PaginaTerminal& p) {
    RegistroTerminais& terminais = s_.terminais();
    const std::shared_ptr<TItauPedido> pedido = terminais.PedidoCarteiraTerminal(chave);
    if (!pedido || pedido->idPedido.isEmpty()) {
        terminais.LibereCarteiraTerminal(chave);
        msg = QStringLiteral("Pedido selecionado sem identificação.");
        return false;
    }
    // Refused or unanswered: the order stays, it may have been paid meanwhile.
    const Liberacao l = LibereCarteira(chave);
    if (l == Liberacao::Pago) {
        msg = QStringLiteral("Falha ao tentar cancelar o pedido.");
        return false;
    }
    if (l == Liberacao::Mantido) {
        msg = QStringLiteral("Falha ao cancelar pedido");
        return false;
    }
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(s_.config().EnderecoServidorPHP) +
             QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"MAIN\">")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("ATENCAO!!!"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("<p>") << QStringLiteral("Pedido do carrinho: ") + QString::number(pedido->carrinhoId) + QStringLiteral("<br>")
      << QStringLiteral("Cancelado!<p>") << Botao("Ok") << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}
