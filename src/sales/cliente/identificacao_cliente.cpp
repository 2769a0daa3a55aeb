#include "sales/cliente/identificacao_cliente.h"

#include "cash/movimentos/forms/frmvendas_consultadepsaq.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "registry/employees/funcionarios.h"
#include "payment/data_deposito.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/cliente/autorizacao_cliente.h"
#include "partners/correntista/tela_correntista.h"
#include "partners/correntista/tickets_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "sales/cliente/forma_pagamento_preco.h"
#include "sales/cliente/historico_placa.h"
#include "sales/cliente/novo_cliente_retaguarda.h"
#include "sales/tela_vendas.h"
#include "server/links/retaguarda_depsaq.h"

namespace {

constexpr const char* MensagemNaoLido = "Não foi possível ler informações sobre este cliente!";

bool soDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

QString semBrancos(QString t) { return t.remove(' '); }

QString placaNormalizada(QString t) { return t.remove(' ').remove('-'); }

void informacao(const QString& m) { TfrmMyTimerDialog::MostreInformacao(m); }
void atencao(const QString& m) { TfrmMyTimerDialog::MostreAtencao(m); }

}  // namespace

IdentificacaoCliente::IdentificacaoCliente(TelaVendas& tela) : tela_(tela) { LimpeRegistroCliente(cliente_); }

QString IdentificacaoCliente::FormatePlaca(const QString& placa) {
    QString p;
    for (QChar c : placa.toUpper())
        if (c.isLetterOrNumber()) p += c;
    if (p.size() > 3 && !configClientes().PlacaAlfanumerica) p.insert(3, '-');
    return p.left(8);
}

QString IdentificacaoCliente::texto(Campo c) const { return campos_[int(c)]; }
bool IdentificacaoCliente::habilitado(Campo c) const { return habilitados_[int(c)]; }
void IdentificacaoCliente::focalize(Campo c) { foco_ = c; }

void IdentificacaoCliente::definaTexto(Campo c, const QString& t) {
    if (c == Campo::Cliente) {
        definaCliente(t);
        return;
    }
    if (c == Campo::Placa) {
        const QString p = FormatePlaca(t);
        if (p == campos_[int(c)]) return;
        campos_[int(c)] = p;
        placaAlterada_ = true;
        descricaoVeiculo_.clear();
        historico_.clear();
        dicaOdometro_.clear();
        return;
    }
    if (c == Campo::CNPJ || c == Campo::IE || c == Campo::Odometro) {
        campos_[int(c)] = ReturnSoDigitos(t).left(c == Campo::Odometro ? 8 : 18);
        return;
    }
    campos_[int(c)] = c == Campo::Info ? t.toUpper().left(80) : t;
}

void IdentificacaoCliente::definaCliente(const QString& t) {
    campos_[int(Campo::Cliente)] = t.toUpper();
    clienteAlterado_ = true;
    identificado_ = false;
    apenasPlacasCadastradas_ = false;
    associadoBiometrico_ = 0;
    LimpeRegistroCliente(cliente_);
    descricaoVeiculo_.clear();
    campos_[int(Campo::CNPJ)].clear();
    campos_[int(Campo::Placa)].clear();
    campos_[int(Campo::Odometro)].clear();
    linhasPlacas_.clear();
    placasNormalizadas_.clear();
    listaPlacasVisivel_ = false;
    precosEspeciaisVisivel_ = false;
    legendaDocumento_ = QStringLiteral("CNPJ / CPF :");
}

void IdentificacaoCliente::abra(const QString& placa, bool travarCliente, const QString& info, int64_t codigoCliente) {
    codigoCliente_ = codigoCliente;
    definaCliente(codigoCliente > 0 ? QString::number(codigoCliente) : tela_.Cliente());
    QString complemento = info;
    campos_[int(Campo::CNPJ)] = ReturnSoDigitos(tela_.CNPJ());
    if (codigoCliente > 0 && complemento.contains(QLatin1String("#CPF"))) {
        const qsizetype inicio = complemento.indexOf(QLatin1String("#CPF"));
        const qsizetype fim = complemento.indexOf('#', inicio + 1);
        const QString trecho = complemento.mid(inicio + 1, fim < 0 ? -1 : fim - inicio - 1);
        campos_[int(Campo::CNPJ)] = ReturnSoDigitos(trecho.trimmed());
        complemento.remove(inicio, fim < 0 ? complemento.size() - inicio : fim - inicio + 1);
        complemento = complemento.trimmed();
    }
    campos_[int(Campo::Placa)] = FormatePlaca(placa.trimmed().isEmpty() ? tela_.Placa() : placa);
    campos_[int(Campo::IE)] = tela_.IE();
    campos_[int(Campo::Info)] = complemento.isEmpty() ? tela_.Info() : complemento;
    if (TextoToInteiro(tela_.Odometro()) > 0) campos_[int(Campo::Odometro)] = tela_.Odometro();
    if (tela_.ClienteSelected) {
        identificado_ = true;
        cliente_ = tela_.ClienteVenda;
        apenasPlacasCadastradas_ = cliente_.leia<"APENASPLACASCADASTRADAS">();
        listePlacas();
        listaPlacasVisivel_ = false;
    }
    clienteAlterado_ = !identificado_;
    habilitados_[int(Campo::Cliente)] = !travarCliente && !(tela_.ClienteSelected && tela_.SubTotal() != Valor());
    foco_ = Campo::Cliente;
    // Showing.
    descricaoVeiculo_.clear();
    timerAutomatico_ = codigoCliente > 0;
    const QString p = campos_[int(Campo::Placa)].trimmed();
    if (!p.isEmpty() && p != QLatin1String("-")) {
        placaAlterada_ = true;
        PlacaEnter();
        foco_ = Campo::Cliente;
    }
    if (identificado_)
        precosEspeciaisVisivel_ = !tela_.PrecosEspeciais.PrecosEspeciaisProduto.isEmpty() ||
                                  !tela_.PrecosEspeciais.PrecosEspeciaisGrupoChave.isEmpty();
}

void IdentificacaoCliente::TimerIdentificacaoAutomatica() {
    if (!timerAutomatico_) return;
    timerAutomatico_ = false;
    const QString placa = campos_[int(Campo::Placa)], info = campos_[int(Campo::Info)],
                  odometro = campos_[int(Campo::Odometro)];
    if (campos_[int(Campo::Cliente)].isEmpty()) return;
    clienteAlterado_ = true;
    ClienteEnter();
    if (!placa.isEmpty()) definaTexto(Campo::Placa, placa);
    if (!info.isEmpty()) campos_[int(Campo::Info)] = info;
    if (!odometro.isEmpty()) campos_[int(Campo::Odometro)] = odometro;
    btnOKClick();
}

void IdentificacaoCliente::ClienteEnter() {
    if (!clienteAlterado_) {
        if (habilitados_[int(Campo::CNPJ)]) foco_ = identificado_ ? Campo::Placa : Campo::CNPJ;
        else if (habilitados_[int(Campo::Placa)]) foco_ = Campo::Placa;
        if (habilitados_[int(Campo::CNPJ)] || habilitados_[int(Campo::Placa)]) return;
    }
    QString t = campos_[int(Campo::Cliente)].trimmed();
    if (t.isEmpty()) return;
    if (configClientes().DigitoVerificadorCodigo) {
        const QString semHifen = QString(t).remove('-');
        if (soDigitos(semHifen)) t = semHifen;
    }
    if (soDigitos(t)) IdentifiqueClientePorCodigo(t);
    else IdentifiqueClientePorPlaca(t);
    clienteAlterado_ = false;
    if (!identificado_) return;
    listePlacas();
    listaPlacasVisivel_ = !linhasPlacas_.isEmpty();
    if (campos_[int(Campo::Placa)].contains(' ') || campos_[int(Campo::Placa)].size() < 7) {
        foco_ = Campo::Placa;
    } else {
        placaAlterada_ = true;
        PlacaEnter();
        foco_ = Campo::Odometro;
    }
    precosEspeciaisVisivel_ = ClientePossuiTabelaPrecoEspecial(cliente_.leia<"CODIGOPEMU">());
}

void IdentificacaoCliente::naoLido(const QString& mensagem) {
    informacao(mensagem);
    foco_ = Campo::Cliente;
}

bool IdentificacaoCliente::IdentifiqueClientePorCodigo(const QString& digitos) {
    RegCliente r;
    const Valor codigo = digitos.size() <= 15 ? TextoInteiroToValor(digitos) : Valor();
    const int32_t indice = codigo > Valor() ? ReturnIndexCliente_ByCodigo(codigo) : 0;
    BuscaCliente busca = BuscaCliente::Ausente;
    if (indice > 0) {
        busca = BusqueCliente_ByCodigo(codigo, r);
        if (busca != BuscaCliente::Encontrado) {
            naoLido(QString::fromUtf8(MensagemNaoLido));
            return false;
        }
    } else if (digitos.size() == 11 || digitos.size() == 14) {
        busca = BusqueCliente_ByCPFCNPJ(codigo, r);
        if (busca == BuscaCliente::Inconsistente || busca == BuscaCliente::ErroLeitura) {
            naoLido(QString::fromUtf8(MensagemNaoLido));
            return false;
        }
    }
    if (busca != BuscaCliente::Encontrado) {
        EscolhaClienteNaLista(digitos);
        return identificado_;
    }
    preencha(r, false);
    return true;
}

void IdentificacaoCliente::IdentifiqueClientePorPlaca(const QString& texto) {
    QStringList donos;
    ListeClientes_ByPlaca(texto, donos);
    int32_t indice = 0;
    if (donos.isEmpty()) {
        EscolhaClienteNaLista(texto);
        return;
    }
    if (donos.size() == 1) {
        indice = donos.first().toInt();
    } else {
        indice = EscolhaClientePlaca(texto, donos);
        if (indice <= 0) return;
    }
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, indice)) {
        naoLido(QString::fromUtf8(MensagemNaoLido));
        return;
    }
    preencha(r, true);
    campos_[int(Campo::Placa)] = FormatePlaca(texto);
    if (tela_.ModoVendaPOS) return;
    if (cliente_.leia<"SITUACAO">() != 0) {
        informacao(QStringLiteral("ATENÇÃO\r\rCLIENTE BLOQUEADO!\rVenda à prazo NÃO permitida!"));
    } else if (cliente_.leia<"LIMITE">() > Valor() && cliente_.leia<"LIMITE">() <= (cliente_.leia<"SALDO">() < Valor() ? -cliente_.leia<"SALDO">() : cliente_.leia<"SALDO">())) {
        informacao(QStringLiteral("ATENÇÃO\r\rLIMITE DE CRÉDITO INSUFICIENTE!\rVenda à prazo NÃO permitida!"));
        cliente_.grave<"SITUACAO">(1);
    }
}

void IdentificacaoCliente::EscolhaClienteNaLista(const QString& texto) {
    const int32_t indice = EscolhaCliente(texto);
    if (indice > 0) {
        const QString nome = campos_[int(Campo::Cliente)];
        definaCliente(QString());
        campos_[int(Campo::Cliente)] = nome;
        foco_ = Campo::Cliente;
        RegCliente r;
        if (!ReturnCliente_ByIndex(r, indice)) {
            naoLido(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
            return;
        }
        preencha(r, true);
        return;
    }
    // An unregistered consumer: the typed text stays as his name.
    identificado_ = false;
    habilitados_[int(Campo::Placa)] = habilitados_[int(Campo::Odometro)] = habilitados_[int(Campo::CNPJ)] = true;
    foco_ = Campo::CNPJ;
}

void IdentificacaoCliente::preencha(const RegCliente& r, bool porValidade) {
    definaCliente(r.leia<"RAZAOSOCIAL">().trimmed().isEmpty() ? r.leia<"NOME">() : r.leia<"RAZAOSOCIAL">());
    const QString cnpj = r.leia<"CNPJ">().trimmed(), cpf = r.leia<"CPF">().trimmed();
    if (porValidade) {
        if (CPFCNPJValido(cnpj)) {
            legendaDocumento_ = QStringLiteral("CNPJ");
            campos_[int(Campo::CNPJ)] = ReturnSoDigitos(cnpj);
        } else if (CPFCNPJValido(cpf)) {
            legendaDocumento_ = QStringLiteral("CPF");
            campos_[int(Campo::CNPJ)] = ReturnSoDigitos(cpf);
        }
    } else if (!cnpj.isEmpty()) {
        legendaDocumento_ = QStringLiteral("CNPJ");
        campos_[int(Campo::CNPJ)] = ReturnSoDigitos(cnpj);
    } else {
        legendaDocumento_ = QStringLiteral("CPF");
        campos_[int(Campo::CNPJ)] = ReturnSoDigitos(cpf);
    }
    campos_[int(Campo::Placa)] = FormatePlaca(r.leia<"PLACA">());
    campos_[int(Campo::Odometro)] = r.leia<"ODOMETRO">() > 0 ? IntToStrZeros(8, r.leia<"ODOMETRO">()) : QString();
    habilitados_[int(Campo::Placa)] = habilitados_[int(Campo::Odometro)] = true;
    foco_ = Campo::Placa;
    campos_[int(Campo::IE)] = r.leia<"IE">();
    campos_[int(Campo::Info)] = FormateEnderecoCliente(r).toUpper().left(80);
    cliente_ = r;
    apenasPlacasCadastradas_ = r.leia<"APENASPLACASCADASTRADAS">();
    identificado_ = true;
    clienteAlterado_ = false;
}

void IdentificacaoCliente::listePlacas() {
    linhasPlacas_.clear();
    placasNormalizadas_.clear();
    if (!identificado_) return;
    ListePlacasCliente(cliente_.leia<"INDEXFIELD">(), linhasPlacas_);
    for (const QString& l : linhasPlacas_) {
        const QString placa = ReturnCampo(0, DelimitadorCampos, l);
        placasNormalizadas_ << placaNormalizada(placa);
        if (placaNormalizada(placa) == placaNormalizada(campos_[int(Campo::Placa)]))
            descricaoVeiculo_ = ReturnCampo(1, DelimitadorCampos, l);
    }
}

bool IdentificacaoCliente::PlacaAutorizada() const {
    const QString p = placaNormalizada(campos_[int(Campo::Placa)]);
    return !p.isEmpty() && placasNormalizadas_.contains(p);
}

void IdentificacaoCliente::PlacaEnter() {
    if (placaAlterada_) {
        placaAlterada_ = false;
        QStringList linhas;
        if (ReturnHistoricoConsumoPlaca(campos_[int(Campo::Placa)].trimmed(), 5, linhas) == HistoricoPlaca::Ok) {
            historico_ = linhas;
            dicaOdometro_ = ReturnCampo(6, DelimitadorCampos, linhas.first()) + '|' +
                            ReturnCampo(2, DelimitadorCampos, linhas.first());
        }
        for (const QString& l : linhasPlacas_)
            if (placaNormalizada(ReturnCampo(0, DelimitadorCampos, l)) == placaNormalizada(campos_[int(Campo::Placa)]))
                descricaoVeiculo_ = ReturnCampo(1, DelimitadorCampos, l);
    }
    odometroAoEntrar_ = TextoToInteiro(campos_[int(Campo::Odometro)]);
    odometroAlterado_ = false;
    foco_ = Campo::Odometro;
}

void IdentificacaoCliente::ListaPlacasEnter(int linha) {
    if (linha < 0 || linha >= linhasPlacas_.size()) return;
    definaTexto(Campo::Placa, ReturnCampo(0, DelimitadorCampos, linhasPlacas_.at(linha)));
    placaAlterada_ = true;
    PlacaEnter();
    descricaoVeiculo_ = ReturnCampo(1, DelimitadorCampos, linhasPlacas_.at(linha));
    listaPlacasVisivel_ = false;
    foco_ = Campo::Odometro;
}

bool IdentificacaoCliente::OdometroExit() {
    const int32_t valor = TextoToInteiro(campos_[int(Campo::Odometro)]);
    if (valor <= 0) {
        campos_[int(Campo::Odometro)].clear();
    } else {
        campos_[int(Campo::Odometro)] = IntToStrZeros(8, valor);
        if (valor != odometroAoEntrar_) odometroAlterado_ = true;
    }
    const qsizetype barra = dicaOdometro_.indexOf('|');
    if (barra < 0 || valor == 0 || !odometroAlterado_) return true;
    const int32_t km = dicaOdometro_.left(barra).toInt();
    const QString data = dicaOdometro_.mid(barra + 1);
    if (km < valor) return true;
    const QString texto = "O hodômetro informado (" + QString::number(valor) +
                          (valor < km ? " km) é INFERIOR ao do dia " : " km) é IGUAL ao do dia ") + data + " (" +
                          QString::number(km) + " km)." + "\r" + "Deseja REALMENTE manter este hodômetro?";
    PedidoOperador p;
    p.tipo = TipoPedido::Pergunta;
    p.titulo = QStringLiteral("Hodômetro inválido");
    p.texto = texto;
    p.botoes = {QStringLiteral("Sim"), QStringLiteral("Não")};
    p.padrao = 1;
    if (operador().responda(p).codigo == mrYes) {
        odometroAlterado_ = false;
        odometroAoEntrar_ = valor;
        return true;
    }
    foco_ = Campo::Odometro;
    return false;
}

void IdentificacaoCliente::Esc() {
    if (foco_ != Campo::Cliente && habilitados_[int(Campo::Cliente)]) {
        foco_ = Campo::Cliente;
        return;
    }
    feche(-1);
}

void IdentificacaoCliente::feche(int resultado) {
    resultado_ = resultado;
    fechado_ = true;
}

void IdentificacaoCliente::btnOKClick() {
    const bool pos = tela_.ModoVendaPOS;
    const QString documento = ReturnSoDigitos(campos_[int(Campo::CNPJ)]);
    // 2: the document.
    if (!documento.isEmpty() && ((documento.size() != 11 && documento.size() != 14) || !CPFCNPJValido(documento))) {
        atencao(QStringLiteral("CPF/CNPJ digitado inválido!"));
        foco_ = Campo::CNPJ;
        return;
    }
    // 3: documents the back office blocks.
    if (CPFCNPJBloqueado()) {
        atencao(QStringLiteral("ATENÇÃO\r\rEste CPF/CNPJ está bloqueado para identificação em cupons fiscais!"));
        foco_ = habilitados_[int(Campo::CNPJ)] ? Campo::CNPJ : Campo::Cliente;
        return;
    }
    // 4: no sale to the station itself on an electronic document.
    EstadoMain& e = frmMain();
    if (e.ModoDFe() && !documento.isEmpty() &&
        TextoInteiroToValor(documento) == TextoInteiroToValor(ReturnSoDigitos(e.CNPJ))) {
        atencao(QStringLiteral("ATENÇÃO\r\rVendas para o próprio estabelecimento NÃO podem ser emitidas com este modelo de "
                               "documento fiscal eletrônico! Por favor, verifique com a ADMINISTRAÇÃO como proceder."));
        for (Campo c : {Campo::CNPJ, Campo::IE, Campo::Placa, Campo::Odometro, Campo::Info}) campos_[int(c)].clear();
        definaCliente(QString());
        foco_ = Campo::Cliente;
        return;
    }
    const QString placa = campos_[int(Campo::Placa)];
    const QString placaSemBrancos = semBrancos(placa);
    // 5: the plate's letters complete.
    if (!configClientes().PlacaAlfanumerica && !placaSemBrancos.isEmpty() && placaSemBrancos != QLatin1String("-")) {
        const QString letras = placa.left(3);
        bool completas = letras.size() == 3;
        for (QChar c : letras)
            if (!c.isLetter()) completas = false;
        if (!completas) {
            informacao(QStringLiteral("Placa digitada inválida!"));
            foco_ = Campo::Placa;
            return;
        }
    }
    if (!pos) {
        // 6 to 9: the plate and odometer the station or the customer require.
        if (configClientes().ExigirPlaca == 1 && QString(placaSemBrancos).remove('-').size() < 5 &&
            placaSemBrancos.size() < 5) {
            informacao(QStringLiteral("ATENÇÃO\rInforme a placa do veículo abastecido antes de abrir o cupom fiscal!"));
            foco_ = Campo::Placa;
            return;
        }
        if (identificado_ && apenasPlacasCadastradas_ && !PlacaAutorizada()) {
            informacao(QStringLiteral("ATENÇÃO\r\rVendas para este cliente só serão autorizadas para uma das placas "
                                      "previamente cadastradas!"));
            foco_ = Campo::Placa;
            return;
        }
        if (identificado_ && cliente_.leia<"PLACAOBRIGATORIA">() &&
            (placaSemBrancos.isEmpty() || placaSemBrancos == QLatin1String("-"))) {
            informacao(QStringLiteral("ATENÇÃO\r\rPreenchimento obrigatório do campo \"PLACA\" para este cliente!"));
            foco_ = Campo::Placa;
            return;
        }
        if (identificado_ && cliente_.leia<"KMOBRIGATORIO">() && TextoToInteiro(campos_[int(Campo::Odometro)]) < 1) {
            informacao(QStringLiteral("ATENÇÃO\r\rPreenchimento obrigatório do campo \"KM\" para este cliente!"));
            foco_ = Campo::Odometro;
            return;
        }
    }
    if (!pos && !autorizacoesDoCliente()) return;
    tela_.APrazoContingenciaAutorizada = false;
    if (opcoesContaCorrente().NovaContaCorrente && !identificacaoForaDeLinha()) return;

    // The name is checked before anything reaches the sale, so that a refused name never
    // leaves an identification behind on the screen.
    QString nome = campos_[int(Campo::Cliente)];
    if (!nome.isEmpty()) {
        nome = nome.trimmed();
        campos_[int(Campo::Cliente)] = nome;
        if (ReturnSoLetras(nome).size() < 3) {
            atencao(QStringLiteral("ATENÇÃO\r\rInforme o nome do cliente com pelo menos 3 letras!"));
            foco_ = Campo::Cliente;
            return;
        }
        if (nome == QString(nome.size(), nome.at(0))) {
            atencao(QStringLiteral("ATENÇÃO\r\rNome INVÁLIDO! Informe um nome VÁLIDO de cliente!"));
            foco_ = Campo::Cliente;
            return;
        }
    }

    // Hand-over.
    tela_.ClienteSelected = identificado_;
    tela_.ClienteVenda = cliente_;
    tela_.ClienteSelecionado = identificado_ ? "CLIENTE: " + nome : QString();
    tela_.definaCamposCliente(nome, campos_[int(Campo::CNPJ)], placa, campos_[int(Campo::Odometro)],
                              campos_[int(Campo::IE)], campos_[int(Campo::Info)]);
    tela_.DescricaoVeiculo = descricaoVeiculo_;

    if (habilitados_[int(Campo::Cliente)] && identificado_) {
        const int32_t codigoPemu = cliente_.leia<"CODIGOPEMU">();
        if (tela_.SubTotal() != Valor()) {
            if (tela_.RecuseTabelaEspecialTardia(codigoPemu, 5)) {
                foco_ = Campo::Cliente;
                return;
            }
        } else {
            VendaPrecosCliente venda;
            venda.telaAberta = true;
            venda.formaPreSelecionada = tela_.FormaPagamentoPreSelecionada;
            venda.escolhaFormaPagamento = [](const QString& regra, QString& grupos) {
                return EscolhaFormaPagamentoPreco(regra, grupos);
            };
            CarregueTabelasPrecoEspecialCliente(codigoPemu, tela_.PrecosEspeciais, &venda);
            formaEscolhida_ = venda.formaEscolhida;
        }
    }
    tela_.FormaPagamentoPreSelecionada = formaEscolhida_;
    if (tela_.ClienteSelected && !pos) {
        if (tela_.ClienteVenda.leia<"SITUACAO">() != 0)
            informacao(QStringLiteral("ATENÇÃO\rCliente bloqueado!\rVenda à prazo NÃO autorizada!"));
        ExibaMensagemCliente(tela_.ClienteVenda.leia<"CODIGOPEMU">());
    }
    feche(1);
}

bool IdentificacaoCliente::CPFCNPJBloqueado() const {
    const QStringList& bloqueados = opcoesEmissaoCupom().DocumentosBloqueados;
    if (tela_.ModoVendaPOS || bloqueados.isEmpty()) return false;
    const QString documento = ReturnSoDigitos(campos_[int(Campo::CNPJ)]);
    return !documento.isEmpty() && bloqueados.contains(documento);
}

bool IdentificacaoCliente::autorizacoesDoCliente() {
    // 10: restricted customer groups need the manager, unless a caller already named the customer.
    const OpcoesEmissaoCupom& o = opcoesEmissaoCupom();
    const int64_t grupo = cliente_.leia<"GRUPO">().parteInteira();
    if (!o.GruposClienteAutorizados.isEmpty() && grupo > 0 && codigoCliente_ <= 0 &&
        o.GruposClienteAutorizados.contains(QString::number(grupo))) {
        if (!TfrmAskSenha_AutorizacaoIdentificacaoCliente::Execute(o.SenhaGruposClienteAutorizados,
                                                                   cliente_.leia<"NOME">())) {
            if (habilitados_[int(Campo::Cliente)]) foco_ = Campo::Cliente;
            atencao(QStringLiteral("Senha de autorização do GERENTE para identificação deste cliente INVÁLIDA!"));
            return false;
        }
    }
    // 11: a customer whose consumption is confirmed by an associate's fingerprint.
    if (cliente_.leia<"BIOMETRIA">() && associadoBiometrico_ < 1) {
        BiometriaValidada v;
        if (!ValideBiometriaCliente(cliente_.leia<"CODIGO">().parteInteira(), cliente_.leia<"NOME">(),
                                    biometriaPerguntada_, v))
            return false;
        if (!v.dados.isEmpty()) campos_[int(Campo::Info)] = v.dados;
        if (v.placa.trimmed().size() > 5) {
            campos_[int(Campo::Placa)] = FormatePlaca(v.placa.trimmed());
            if (apenasPlacasCadastradas_ && !PlacaAutorizada()) {
                informacao(QStringLiteral("ATENÇÃO\r\rVendas para este cliente só serão autorizadas para uma das "
                                          "placas previamente cadastradas!"));
                foco_ = Campo::Placa;
                return false;
            }
        }
        if (!v.nome.isEmpty())
            informacao("Impressão digital validada com sucesso!\rCliente: " + v.nome);
    }
    return true;
}

bool IdentificacaoCliente::identificacaoForaDeLinha() {
    // 13: on-account sales go on-line (Ctrl+F10); F10 identifies off-line, in contingency only
    // when a named employee allows it.
    const OpcoesContaCorrente& o = opcoesContaCorrente();
    const QString titulo = QStringLiteral("Identificação ON-LINE do cliente");
    const QString inicio = QStringLiteral(
        "ATENÇÃO\r\rO sistema está configurado para permitir consumo À PRAZO somente através de transações "
        "ON-LINE. Para isso, é necessário identificar o cliente através da tecla CTRL+F10 e não via F10.\r\r");
    const QString vale = "\"" + ReturnDescricaoValeCliente() + "\"";
    if (!o.PermitirOffline) {
        if (TfrmMyTimerDialog::MostreDialogo(
                titulo,
                inicio + "Deseja prosseguir com a identificação OFF-LINE do cliente IMPOSSIBILITANDO o registro de "
                         "VENDA À PRAZO (forma de pagamento " + vale + " não será permitida)?",
                bdSim | bdNao, mrNo, 0, 0, 0) != mrYes) {
            foco_ = Campo::Cliente;
            return false;
        }
        return true;
    }
    if (TfrmMyTimerDialog::MostreDialogo(titulo,
                                         inicio + QStringLiteral("Deseja prosseguir com a identificação OFF-LINE em "
                                                                 "modo CONTINGÊNCIA (falta de comunicação)?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes) {
        foco_ = Campo::Cliente;
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigoPemu(o.UsuarioOffline, f)) {
        atencao(QStringLiteral("NÃO foi possível ler informações do funcionário configurado no módulo gerencial como "
                               "responsável pela autorização das operações em MODO CONTINGÊNCIA!"));
        foco_ = Campo::Cliente;
        return false;
    }
    const QString funcionario = "\"" + f.leia<"NOME">().trimmed() + "\"";
    if (TfrmSenha_Func::PecaSenhaFuncionario(f.leia<"CODIGO">())) {
        tela_.APrazoContingenciaAutorizada = true;
        frmMain().CaixaLog(tela_.caixa(), "Venda A PRAZO em CONTINGÊNCIA (sem validação ON-LINE) autorizada por SENHA "
                                          "pelo(a) funcionário(a) " + funcionario + " para o cliente \"" +
                                              cliente_.leia<"NOME">().trimmed() + "\".");
    } else {
        TfrmMyTimerDialog::MostreDialogo(
            titulo,
            "ATENÇÃO\r\rComo a operação em contingência NÃO foi autorizada por " + funcionario +
                ", a identificaçao do cliente será mantida, PORÉM o registro de VENDA À PRAZO (forma de pagamento " +
                vale + ") NÃO será permitido!",
            bdOk, mrOk, 0, 0, 0);
    }
    return true;
}

void IdentificacaoCliente::btnCadastrarClienteClick() {
    const ResultadoNovoCliente r = CadastreNovoClienteRetaguarda(texto(Campo::CNPJ), tela_.NomeOperador);
    if (r.focarDocumento) focalize(Campo::CNPJ);
    if (r.definirCliente) {
        definaCliente(r.cliente);
        focalize(Campo::Cliente);
    }
}

void IdentificacaoCliente::btnConsultaCorrentistaClick() {
    if (fechado_ || !configCorrentista().ModuloVarnelAtivo) return;
    switch (EscolhaTipoTransacaoVarnel()) {
    case TipoCorrentistaCartao: ConsulteSaldoRequisicao(TelaCorrentista::ModoSaldo); break;
    case TipoCorrentistaRequisicao: ConsulteSaldoRequisicao(TelaCorrentista::ModoConsultaRequisicao); break;
    case TipoCorrentistaTicket: ConsulteTickets(); break;
    default: break;
    }
}

void IdentificacaoCliente::btnCartaoPrePagoClick() {
    if (fechado_ || !habilitado(Campo::Cliente)) return;
    QString nome, documento;
    int64_t codigoCliente = 0;
    // A cheque deposit takes its date and cheque as a sale's payment lines do.
    EtapaDataDepositoAvulso etapa;
    const int64_t conta = TfrmVendas_ConsultaDEPSAQ::Execute(RetaguardaDepSaqDaEstacao(), tela_.turno().Chave, &nome,
                                                             &documento, &codigoCliente, &etapa);
    if (conta <= 0) return;
    contaDepSaq_ = conta;
    definaCliente(nome);
    definaTexto(Campo::CNPJ, documento);
    // A card linked to a registered customer identifies him as his code typed would.
    if (codigoCliente > 0) {
        definaCliente(QString::number(codigoCliente));
        ClienteEnter();
    }
}
