#include "partners/correntista/tickets_correntista.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "partners/correntista/frmvendas_cartaocorrentista_varnel_ticket.h"
#include "partners/correntista/tela_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "registry/clientes/clientes.h"

// --- The picker ---------------------------------------------------------------------------------

const QList<TipoTransacaoCorrentista::Linha>& TipoTransacaoCorrentista::linhas() {
    static const QList<Linha> l{{QStringLiteral("1"), QStringLiteral("CORRENTISTA")},
                                {QStringLiteral("2"), QStringLiteral("REQUISIÇÃO")},
                                {QStringLiteral("3"), QStringLiteral("TICKET")}};
    return l;
}

bool TipoTransacaoCorrentista::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Escape) {
        escolha_ = 0;
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        const int codigo = linhas().value(selecionada).codigo.toInt();
        if (codigo <= 0) return false;
        escolha_ = codigo;
        return true;
    }
    return false;
}

bool TipoTransacaoCorrentista::FormKeyPress(QChar caractere) {
    const QList<Linha>& l = linhas();
    for (int passo = 1; passo <= l.size(); ++passo) {
        const int i = (selecionada + passo) % l.size();
        if (!l[i].codigo.startsWith(caractere)) continue;
        selecionada = i;
        if (l[i].codigo == QString(caractere)) {
            escolha_ = l[i].codigo.toInt();
            return true;
        }
        return false;
    }
    return false;
}

// --- The tickets --------------------------------------------------------------------------------

namespace {

const QString FalhaBibliotecaTickets = QStringLiteral("Falha na incialização do SitefVarnelDLL.dll!\rVerifique o LOG da aplicação!");
const QString LimiteTickets =
    QStringLiteral("O limite máximo de tickets foi atingido!\r\rSão permitidos 13 tickets por transação!");

QString chameERP(const QString& funcao, const QStringList& args) {
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    try {
        return b ? b->ChameERP(funcao, args) : QString();
    } catch (...) {
        return {};
    }
}

}  // namespace

TelaTicketsCorrentista::TelaTicketsCorrentista(Modo modo, Valor valorPagar) : modo_(modo), valorPagar_(valorPagar) {}

bool TelaTicketsCorrentista::FormShow() {
    if (CarregueSitefVarnelDLL()) return true;
    MostreErroTitulo(QStringLiteral("ATENÇÃO"), FalhaBibliotecaTickets);
    resultado_ = 2;
    return false;
}

int TelaTicketsCorrentista::disponiveis() const {
    int n = 0;
    for (const Ticket& t : tickets_) n += t.disponivel() ? 1 : 0;
    return n;
}

Valor TelaTicketsCorrentista::total() const {
    Valor v;
    for (const Ticket& t : tickets_)
        if (t.disponivel()) v += t.valor;
    return v;
}

QString TelaTicketsCorrentista::QdeTickets() const {
    const int n = disponiveis();
    if (n == 0) return QStringLiteral("Nenhum ticket relacionado");
    if (n == 1) return QStringLiteral("1 ticket relacionado");
    return QString::number(n) + QStringLiteral(" tickets relacionados");
}

QString TelaTicketsCorrentista::TotalTickets() const { return ValorToTextoMilhar(2, total()); }

void TelaTicketsCorrentista::ConsulteTicket(const QString& digitado) {
    if (disponiveis() >= MaximoTickets) {
        MostreMensagem(LimiteTickets);
        return;
    }
    const QString digitos = ReturnSoDigitos(digitado);
    if (digitos.size() != 13 || digitos != digitado.trimmed()) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rNúmero de ticket INVÁLIDO. Por favor, redigite ou refaça a leitura do documento."));
        return;
    }
    const QString numero = digitos.left(12) + u'-' + digitos.right(1);
    for (const Ticket& t : tickets_) {
        if (t.numero != numero) continue;
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Ticket nº ") + numero + QStringLiteral(" já foi relacionado anteriormente!"));
        return;
    }
    Ticket t{numero, QStringLiteral("INDISPONÍVEL"), {}};
    const RespostaERPVarnel r = LeiaRespostaERPVarnel(chameERP(QStringLiteral("SP_TOTVS_Consulta_Ticket"), {digitos}));
    bool ok = r.respondeu;
    if (ok) {
        const QString codigo = r.valor(QStringLiteral("CLIENTE")).trimmed();
        if (ReturnIndexCliente_ByCodigoPemu(TextoToInteiro(codigo)) <= 0) {
            MostreErroTitulo(QStringLiteral("ATENÇÃO"), MensagemClienteNaoCadastradoERP(codigo));
            ok = false;
        } else if (r.codigo() == u"0") {
            t.status = QStringLiteral("DISPONÍVEL");
            t.valor = TextoToValor(r.valor(QStringLiteral("VALOR")));
        } else if (r.codigo() == u"999") {
            ok = false;
        } else {
            t.status = UpperCaseAcentuado(r.mensagem());
        }
    }
    if (!ok) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Falha ao consultar o ticket \"") + numero + QStringLiteral("\" no ERP!"));
        return;
    }
    tickets_ << t;
    selecionado = int(tickets_.size()) - 1;
}

void TelaTicketsCorrentista::ExcluaSelecionado() {
    if (selecionado < 0 || selecionado >= tickets_.size()) return;
    tickets_.removeAt(selecionado);
    if (selecionado >= tickets_.size()) selecionado = int(tickets_.size()) - 1;
}

void TelaTicketsCorrentista::Esc() {
    if (painelAberto) painelAberto = false;
    else resultado_ = 2;
}

void TelaTicketsCorrentista::btnRegistrarClick() {
    if (painelAberto || resultado_ != 0) return;
    if (disponiveis() > MaximoTickets) {
        MostreInformacao(LimiteTickets);
        return;
    }
    if (total().bruto() == 0) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Nenhum ticket foi relacionado!"));
        painelAberto = true;
        return;
    }
    listaRetorno_.clear();
    for (const Ticket& t : tickets_)
        if (t.disponivel())
            listaRetorno_ << DelimitadorCampos + t.numero + DelimitadorCampos + DelimitadorCampos + ValorToTexto(t.valor) +
                                 DelimitadorCampos;
    valorRetorno_ = total();
    if (modo_ != ModoPagamento) {
        resultado_ = 1;
        return;
    }
    if (total() != valorPagar_) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"),
                         QStringLiteral("O valor total dos tickets NÃO pode ser diferente do valor a pagar!"));
        return;
    }
    if (RegistreTicketsTransacao()) resultado_ = 1;
}

bool TelaTicketsCorrentista::RegistreTicketsTransacao() {
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Gerando autorização, aguarde..."));
    const auto fim = [](bool ok) {
        frmMain().ProcessandoFechar();
        return ok;
    };
    QString nsu;
    if (InicieTransacaoCorrentista(true, nsu, TipoCorrentistaTicket, total()) != 0) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Falha ao iniciar transações VARNEL!"));
        FinalizeTransacoesVarnelPendentes(true);
        return fim(false);
    }
    const QString cnpj = ReturnSoDigitos(configCorrentista().CNPJEmpresa);
    QString cliente;
    for (const Ticket& t : tickets_) {
        if (!t.disponivel()) continue;
        const QString digitos = ReturnSoDigitos(t.numero);
        const RespostaERPVarnel r =
            LeiaRespostaERPVarnel(chameERP(QStringLiteral("SP_TOTVS_Atualiza_Ticket"), {digitos, cnpj, nsu}));
        if (!r.ok()) {
            MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("ERRO ao processar transação VARNEL!\r") + r.mensagem());
            FinalizeTransacoesVarnelPendentes(true);
            return fim(false);
        }
        if (!AtualizeAutorizacaoTransacao(nsu, digitos)) {
            MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Falha ao atualizar o status da transação VARNEL!"));
            FinalizeTransacoesVarnelPendentes(true);
            return fim(false);
        }
        cliente = r.valor(QStringLiteral("CLIENTE")).trimmed();
    }
    const int32_t indice = ReturnIndexCliente_ByCodigoPemu(TextoToInteiro(cliente));
    if (indice <= 0) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), MensagemClienteNaoCadastradoERP(cliente));
        return fim(false);
    }
    if (identifiqueClienteTelaVendas && !identifiqueClienteTelaVendas(indice)) {
        MostreErroTitulo(QStringLiteral("ATENÇÃO"), QStringLiteral("Não foi possível ler informações sobre o cliente código BD (") +
                                                         QString::number(indice) + QStringLiteral(")!"));
        return fim(false);
    }
    return fim(true);
}

// --- Entries ------------------------------------------------------------------------------------

namespace {

std::function<bool(int32_t)>& clienteTelaVendas() {
    static std::function<bool(int32_t)> f;
    return f;
}

}  // namespace

void instaleClienteTelaVendasTickets(std::function<bool(int32_t indiceCliente)> identifique) {
    clienteTelaVendas() = std::move(identifique);
}

bool ClienteTelaVendasTicketsInstalada() { return static_cast<bool>(clienteTelaVendas()); }

int EscolhaTipoTransacaoVarnel() {
    TipoTransacaoCorrentista logica;
    TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_CartaoCorrentista_Varnel_TipoTransacao::Nome));
    return logica.escolha();
}

namespace {

int exibaTickets(TelaTicketsCorrentista& logica) {
    logica.identifiqueClienteTelaVendas = clienteTelaVendas();
    TfrmVendas_CartaoCorrentista_Varnel_Ticket tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_CartaoCorrentista_Varnel_Ticket::Nome));
    return logica.resultado();
}

}  // namespace

bool SelecioneTicketsPagamento(QString& tickets, Valor valorPagar) {
    tickets.clear();
    TelaTicketsCorrentista logica(TelaTicketsCorrentista::ModoPagamento, valorPagar);
    if (exibaTickets(logica) != 1) return false;
    for (const TelaTicketsCorrentista::Ticket& t : logica.lista())
        if (t.disponivel()) tickets += u'|' + t.numero + u'|';
    return true;
}

Valor RelacioneTickets(QStringList& numeros, QStringList& valores) {
    numeros.clear();
    valores.clear();
    TelaTicketsCorrentista logica(TelaTicketsCorrentista::ModoRelacionar);
    if (exibaTickets(logica) != 1) return {};
    for (const QString& linha : logica.ListaRetorno()) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, linha, campos);
        numeros << campos.value(0);
        valores << campos.value(1);
    }
    return logica.ValorRetorno();
}

int ConsulteTickets() {
    TelaTicketsCorrentista logica(TelaTicketsCorrentista::ModoConsulta);
    return exibaTickets(logica);
}
