#include "printers/ecf_schalter_v3.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QRegularExpression>

using namespace driverecf;

namespace schalterv3 {

const QString OperadorSch = QStringLiteral("OPERADOR");

bool inteiroSch(const QString& t) {
    static const QRegularExpression forma(QStringLiteral("^-?\\d+$"));
    return forma.match(t).hasMatch();
}

QStringList copiasSch(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

QString semTotal(QString t) { return t.replace(QStringLiteral("TOTAL"), QStringLiteral("TOTA.")); }

}  // namespace schalterv3

using namespace schalterv3;

ECF_Schalter_V3& DriverSchalterV3() {
    static ECF_Schalter_V3 d;
    return d;
}

QString ECF_Schalter_V3::MensagemErro(int codigo) {
    static const QHash<int, const char*> textos{
        {1, "Erro de checksum"}, {2, "Timeout RX"}, {3, "Memória insuficiente"}, {4, "Impressora fora de linha ou desligada"},
        {10, "Erro de sobreposição"}, {11, "Erro de paridade"}, {12, "Erro de sobreposição e paridade"}, {13, "Erro de formato"},
        {14, "Erro de sobreposição e formato"}, {15, "Erro de paridade e sobreposição"},
        {16, "Erro de sobreposição, paridade e formato"}, {20, "Erro no cadastro de bancos"}, {21, "Banco não cadastrado"},
        {22, "Moeda não cadastrada"}, {23, "Extenso excedido"}, {151, "Extenso excedido"}, {65, "Em venda"},
        {66, "Limite de cabeçalho alcançado"}, {68, "Cabeçalho impresso"}, {69, "Não começou venda"}, {70, "Valor inválido"},
        {73, "Valor a menor"}, {74, "Valor a maior"}, {78, "Número máximo de Reduções Z alcançado"}, {79, "Erro de comunicação"},
        {80, "Palavra reservada"}, {81, "Papel próximo do fim"}, {82, "Data não localizada"}, {84, "Erro de memória fiscal"},
        {85, "Perda da RAM"}, {86, "Não houve pagamento"}, {87, "Cupom já totalizado"}, {88, "Não pode cancelar venda"},
        {89, "Comando não completo"}, {90, "Cupom aberto"}, {91, "Não há cupom a cancelar"}, {92, "Tabela de taxa não inicializada"},
        {94, "Seleção de taxa inválida"}, {95, "Cancelamento inválido"}, {96, "Nada a retificar"}, {97, "Redução não localizada"},
        {98, "Cabeçalho não carregado"}, {99, "Impressora em intervenção técnica"}, {100, "Impressora em período de venda"},
        {101, "Somente com intervenção técnica"}, {102, "Desconto inválido"}, {103, "Limite de linhas alcançado"},
        {104, "Somente após o total"}, {105, "Dados inválidos"}, {106, "Alteração de taxa não disponível"},
        {107, "Comando inválido"}, {141, "Comando inválido"}, {108, "Não houve o fechamento do dia"}, {109, "Erro irrecuperável"},
        {110, "Alteração inválida"}, {111, "Data já alterada"}, {112, "Alíquota não carregada"},
        {113, "Fechamento diário não realizado"}, {114, "Abertura do dia inválida"}, {115, "Fechamento já realizado"},
        {116, "Ajuste somente de +/- 1 hora"}, {117, "Acréscimo inválido"}, {118, "Pagamento incompleto"},
        {121, "Erro de gravação na memória fiscal"}, {126, "Comando fora de seqüência"}, {127, "Autenticação sem papel"},
        {132, "Queda de energia"}, {133, "Data inválida"}, {134, "Item fora da faixa"}, {135, "Item não vendido"},
        {136, "Parâmetro errado"}, {137, "Limite de valor ultrapassado"}, {138, "Relógio fora de operação"},
        {139, "Pagamento não definido"}, {140, "Limite de autenticação excedido"}, {142, "Posição já programada"},
        {143, "Posição inexistente"}, {144, "Cupom vinculado pendente"}, {145, "Excesso de documentos vinculados"},
        {147, "Em horário já solicitado"}, {148, "Oscilador do relógio desativado"},
        {149, "Formas de pagamento não inicializadas"}, {150, "Inscrição Estadual inválida"},
        {152, "Cupom está com subtotal zerado"}, {153, "Codificação do GT já programada"}, {154, "Não há vinculados a cupom"},
        {155, "Redução não permitida"}, {156, "Caracter repetido na codificação do GT"},
        {157, "Caracter proibido na codificação do GT"},
        {606, "Não foi possível setar os parâmetros configuráveis da porta serial"},
        {707, "Não foi possível programar os parâmetros setados referentes à porta serial"},
        {808, "Não foi possível limpar a fila de transmissão"}, {809, "Não foi possível limpar a fila de recepção"},
        {909, "Ocorreu um erro na programação interna dos timeouts da porta serial"},
        {1010, "A porta serial requisitada está bloqueada por outro aplicativo"},
        {1020, "A porta serial já encontra-se aberta e não pode ser aberta pelo aplicativo corrente"},
        {1030, "Ocorreu um problema desconhecido na recepção de retorno simples da impressora"},
        {7121, "Ocorreu um problema a nível de hardware na porta serial do micro"},
    };
    const auto i = textos.constFind(codigo);
    if (i == textos.constEnd()) return QStringLiteral("(ECF SCHALTER) Erro (%1) ao comunicar com o ECF.").arg(codigo);
    return QStringLiteral("(ECF SCHALTER) ") + QString::fromUtf8(*i);
}

std::optional<QString> ECF_Schalter_V3::CampoValor(Valor valor, int casas, int largura) {
    if (valor.bruto() < 0) return std::nullopt;
    const QString d = Digitos(valor, casas).rightJustified(largura, '0');
    if (d.size() > largura) return std::nullopt;
    return d;
}

int ECF_Schalter_V3::chame(const std::function<int(BibliotecaSchalter&)>& chamada) {
    UltimoResultadoDLL = ResultadoBiblioteca(bibliotecaSchalter(), chamada, 4, 79);
    return UltimoResultadoDLL;
}

uint16_t ECF_Schalter_V3::teste(const std::function<int(BibliotecaSchalter&)>& chamada) {
    if (chame(chamada) == 0) return 0;
    MostreErro(MensagemErro(UltimoResultadoDLL));
    return 12;
}

int ECF_Schalter_V3::tente(int n, int pausa, const std::function<int(BibliotecaSchalter&)>& chamada) {
    for (int i = 0; i < n; ++i) {
        if (i > 0) camada::Pausa(pausa);
        if (chame(chamada) == 0) return 0;
    }
    return UltimoResultadoDLL;
}

std::optional<QString> ECF_Schalter_V3::status(const std::function<QString(BibliotecaSchalter&)>& chamada, bool mostrar) {
    BibliotecaSchalter* b = bibliotecaSchalter();
    QString t = QStringLiteral("Erro: 004");
    if (b) {
        try {
            t = chamada(*b);
        } catch (...) {
            t = QStringLiteral("Erro: 079");
        }
    }
    if (!t.contains(QStringLiteral("Erro"))) return t;
    const std::optional<int64_t> codigo = CampoNumero(t, 7, 3);
    UltimoResultadoDLL = int(codigo.value_or(79));
    if (mostrar) MostreErro(MensagemErro(UltimoResultadoDLL));
    return std::nullopt;
}

std::optional<QString> ECF_Schalter_V3::statusCupom(bool mostrar) {
    int tipo = 1;
    const std::optional<QString> t = status([&](BibliotecaSchalter& b) { return b.ecfStatusCupom(tipo); }, mostrar);
    // The answer's own form: 67 characters, the counters and the time in digits, the date with its
    // bars, the grand total ending it at 67. A shorter one was cut on its way; another form is
    // another call's answer.
    if (!t || t->size() != 67 || !CampoNumero(*t, 1, 5) || !CampoNumero(*t, 6, 6) || !CampoNumero(*t, 12, 6) ||
        t->at(19) != u'/' || t->at(22) != u'/' || t->endsWith(u' '))
        return std::nullopt;
    return t;
}

// --- Port and tables ----------------------------------------------------------------------------

bool ECF_Schalter_V3::AbrePorta(uint16_t porta) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    if (chame([&](BibliotecaSchalter& b) { return b.ChangePort(int(porta) - 1); }) != 0) {
        MostreInformacao(QStringLiteral("Erro ao abrir porta de comunicação COM%1 !").arg(porta));
        return false;
    }
    e.PortaECFAberta = true;
    return true;
}

uint16_t ECF_Schalter_V3::ResetaImpressora(uint16_t porta, QString& r) {
    r.clear();
    return AbrePorta(porta) ? 0 : 10;
}

uint16_t ECF_Schalter_V3::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    return AbrePorta(porta) ? 12 : 10;
}

uint16_t ECF_Schalter_V3::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    if (!AbrePorta(porta)) return 10;
    QStringList indices, codigos;
    for (int posicao = 0; posicao <= 8; ++posicao) {
        BibliotecaSchalter* b = bibliotecaSchalter();
        QString t = QStringLiteral("Erro: 004");
        if (b) {
            try {
                t = b->ecfStatusAliquotas(posicao);
            } catch (...) {
                t = QStringLiteral("Erro: 079");
            }
        }
        if (t.contains(QStringLiteral("Erro"))) {
            const QString codigo = t.mid(6, 3);
            MostreDialogoMensagem(QString(), QStringLiteral("Ocorreu o erro de número ") + codigo, mtInformation, 0, mrOk, mbOK);
            if (codigo.toInt() == 4) {
                MostreDialogoMensagem(QString(),
                                      QStringLiteral("CAUSAS\r         \r        - Impressora fora de linha ou desligada.\r        - "
                                                     "Verifique se o cabo está conectado.\r        - Verifique se a porta serial em uso está correta."),
                                      mtInformation, 0, mrOk, mbOK);
                return 11;
            }
            continue;
        }
        const QString taxa = t.mid(2, 5).trimmed();
        // A free position is skipped: the rates after it are read too.
        if (taxa.isEmpty()) continue;
        const std::optional<Valor> v = ValorDoTexto(taxa);
        // A position that is no rate makes the table unread.
        if (!v) return 12;
        if (v->bruto() <= 0) continue;
        indices << QString::number(posicao);
        codigos << (t.mid(1, 1) == "S" ? "S" : "T") + TextoAliquotaECF(*v);
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    GraveAliquotasECF();
    return 0;
}

void ECF_Schalter_V3::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = QString::number(v ? ECF_IndiceAliquota(*v, !iss) : 0);
}

uint16_t ECF_Schalter_V3::ProgramaAliquota(uint16_t, const QString&, bool, QString& r) {
    r.clear();
    MostreErro(QStringLiteral("ECF_SCHALTER: Adição de novas alíquotas NÃO disponível para impressoras Schalter em modo FISCAL."));
    return 12;
}

uint16_t ECF_Schalter_V3::ProgramaFormaPagamento(uint16_t porta, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    MostreErro(QStringLiteral("ECF SCHALTER: Inclusão de novas formas de pagamento NÃO permitida em modo FISCAL."));
    return 12;
}

uint16_t ECF_Schalter_V3::LeFormasPagamento(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    if (!AbrePorta(porta)) return 10;
    for (int numero = 0; numero <= 19; ++numero) {
        const std::optional<QString> t = status([&](BibliotecaSchalter& b) { return b.ecfStatusPayTypes(numero); }, true);
        // A table read in part is no table.
        if (!t) {
            e.FormasPagamentoECF_Numeros.clear();
            e.FormasPagamentoECF_Nomes.clear();
            return 12;
        }
        const QString nome = t->mid(3, 16).trimmed();
        if (nome.isEmpty()) continue;
        e.FormasPagamentoECF_Numeros << QString::number(numero);
        e.FormasPagamentoECF_Nomes << nome;
    }
    GraveFormasPagamentoECF();
    return 0;
}

uint16_t ECF_Schalter_V3::LeTotalizadoresNaoFiscais(uint16_t, QString& r) {
    r.clear();
    frmMain().TotalizadoresNaoFiscaisECF = {};
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Schalter_V3::AbreCupom(uint16_t porta, const QString&, const QString&, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // A coupon the printer did not open is not answered as opened.
    return teste([](BibliotecaSchalter& b) { return b.ecfImpCab(0); });
}

uint16_t ECF_Schalter_V3::venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                const QString& quantidade, const QString& preco, const QString& unidade, const QString& desconto,
                                int casas) {
    if (!AbrePorta(porta)) return 10;
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (!inteiroSch(codigo13)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    const std::optional<Valor> p = ValorDoTexto(preco);
    if (!p || ArredondeValor(casas, *p).bruto() <= 0) return 4;
    const QString qtd = ValorToTexto3Dec(ArredondeValor(3, *q)).rightJustified(7, '0');
    const std::optional<QString> unitario = CampoValor(*p, casas, 9);
    const std::optional<Valor> d = ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    const std::optional<QString> campoDesconto = d ? CampoValor(*d, 2, 9) : std::nullopt;
    // Values cut to their fields would print another item than the till keeps.
    if (qtd.size() > 7 || !unitario || !campoDesconto) {
        MostreErro(QStringLiteral("(SCHALTER) Valor do item não cabe no campo do ECF!"));
        return 12;
    }
    const int indice = aliquota.trimmed().toInt();
    if (teste([&](BibliotecaSchalter& b) {
            return b.ecfVendaItem3d(codigo13, descricao.left(62), qtd, *unitario, indice, unidade, QString::number(casas));
        }) != 0)
        return 12;
    AliquotaUltimoItem = aliquota;
    if (d->bruto() > 0) return teste([&](BibliotecaSchalter& b) { return b.ecfDescItem(1, QStringLiteral("DESCONTO"), *campoDesconto); });
    return 0;
}

uint16_t ECF_Schalter_V3::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                    const QString& quantidade, const QString& preco, const QString& unidade,
                                    const QString& desconto, const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, 2);
}

uint16_t ECF_Schalter_V3::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                                const QString& aliquota, const QString& quantidade, bool, const QString& preco,
                                                const QString& unidade, const QString& desconto, bool, const QString&,
                                                const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, 3);
}

uint16_t ECF_Schalter_V3::VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                           const QString& aliquota, Valor quantidade, Valor preco, Valor, Valor desconto, Valor,
                                           const QString&, uint16_t valorProduto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!inteiroSch(codigo.trimmed().rightJustified(13, '0'))) {
        MostreErro(QStringLiteral("SCHALTER: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        MostreErro(QStringLiteral("SCHALTER: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        MostreErro(QStringLiteral("SCHALTER: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return VendeItemDepartamento(porta, codigo, descricao.left(80), aliquota, ValorToTexto3Dec(ArredondeValor(3, quantidade)), false,
                                 ValorToTexto3Dec(ArredondeValor(3, preco)), QString(), ValorToTexto(ArredondeValor(2, desconto)),
                                 false, QString(), QString(), valorProduto, r);
}

uint16_t ECF_Schalter_V3::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaSchalter& b) { return b.ecfCancItem(QStringLiteral("CANCELAMENTO DE ITEM")); });
}

uint16_t ECF_Schalter_V3::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // Three digits: an item past 999 would cancel another one.
    if (item > 999) return 12;
    return teste([&](BibliotecaSchalter& b) { return b.ecfCancItemDef(IntToStrZeros(3, item), QStringLiteral("CANCELAMENTO DE ITEM")); });
}

uint16_t ECF_Schalter_V3::CancelaCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (chame([](BibliotecaSchalter& b) { return b.ecfCancVenda(OperadorSch); }) == 0) return 0;
    return teste([](BibliotecaSchalter& b) { return b.ecfCancDoc(OperadorSch); });
}

uint16_t ECF_Schalter_V3::SubTotal(uint16_t porta, QString& r) {
    r = QStringLiteral("0,00");
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = statusCupom(true);
    if (!t) return 12;
    const std::optional<Valor> v = ValorDoTexto(t->mid(25, 21).trimmed());
    if (t->size() < 46 || !v) return 12;
    r = ValorToTexto(ArredondeValor(2, *v));
    return 0;
}

uint16_t ECF_Schalter_V3::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = statusCupom(true);
    if (!t || !CampoNumero(*t, 6, 6)) return 12;
    r = t->mid(5, 6);
    return 0;
}

uint16_t ECF_Schalter_V3::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const Valor a = ArredondeValor(2, *v);
    if (a.bruto() == 0) return 0;
    const std::optional<QString> campo = CampoValor(a.bruto() < 0 ? -a : a, 2, 10);
    if (!campo) return 12;
    return teste([&](BibliotecaSchalter& b) {
        return a.bruto() > 0 ? b.ecfCancAcresDescSubTotal(1, 0, QStringLiteral("ACRESCIMO R$"), *campo)
                             : b.ecfCancAcresDescSubTotal(0, 0, QStringLiteral("DESCONTO R$"), *campo);
    });
}

uint16_t ECF_Schalter_V3::pague(int numero, Valor valor) {
    const std::optional<QString> campo = CampoValor(valor, 2, 10);
    if (!campo) return 12;
    UltimoValorPagamento = ArredondeValor(2, valor);
    IndiceUltimoPagamento = numero;
    return teste([&](BibliotecaSchalter& b) { return b.ecfPagamento(0, IntToStrZeros(2, numero), *campo, 3); });
}

uint16_t ECF_Schalter_V3::EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    int numero = ECF_IndiceFormaPagamento(forma);
    if (numero < 0) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("(SCHALTER) Forma de pagamento \"%1\" não cadastrada no ECF!\rDeseja finalizar o cupom "
                                                 "fiscal utilizando \"DINHEIRO\" como forma de pagamento?")
                                      .arg(forma),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
            return 12;
        numero = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
        if (numero < 0) {
            MostreMensagem(QStringLiteral("(SCHALTER) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
            return 12;
        }
        frmMain().SystemLog(QStringLiteral("Forma de pagamento \"%1\" registrada no ECF como DINHEIRO").arg(forma));
    }
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    const uint16_t resultado = pague(numero, *v);
    // The caller stores the payment as the printer took it.
    if (resultado == 0 && numero != ECF_IndiceFormaPagamento(forma)) r = QStringLiteral("DINHEIRO");
    return resultado;
}

uint16_t ECF_Schalter_V3::encerre(const QString& mensagem) {
    const QString texto = mensagem.toUpper();
    for (int i = 0; i < 8 && i * 40 < texto.size(); ++i)
        if (teste([&](BibliotecaSchalter& b) { return b.ecfImpLinha(texto.mid(i * 40, 40).leftJustified(40)); }) != 0) break;
    return teste([](BibliotecaSchalter& b) { return b.ecfFimTrans(OperadorSch); });
}

uint16_t ECF_Schalter_V3::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return encerre(mensagem);
}

uint16_t ECF_Schalter_V3::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (dinheiro < 0) {
        MostreMensagem(QStringLiteral("(SCHALTER) Forma de pagamento \"DINHEIRO\" não encontrada!"));
        return 12;
    }
    QString subtotal;
    if (const uint16_t resultado = SubTotal(porta, subtotal); resultado != 0) return resultado;
    const Valor total = ValorDoTexto(subtotal).value_or(Valor());
    if (total.bruto() <= 0) {
        MostreMensagem(QStringLiteral("(SCHALTER) Valor total do cupom fiscal inválido!"));
        return 12;
    }
    if (const uint16_t resultado = pague(dinheiro, total); resultado != 0) return resultado;
    return encerre(mensagem);
}

int ECF_Schalter_V3::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Schalter_V3::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    const uint16_t resultado = FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r);
    if (resultado == 0) return 1;
    MostreErro(MensagemErro(UltimoResultadoDLL));
    return 12;
}

uint16_t ECF_Schalter_V3::DocumentoAberto(uint16_t, bool& aberto) {
    aberto = false;
    const std::optional<QString> t = status([](BibliotecaSchalter& b) { return b.ecfStatusImp(); }, false);
    // A state that could not be read is no "nothing open": its five digits.
    if (!t || t->size() != 5 || !CampoNumero(*t, 1, 5)) return 12;
    const QString codigo = t->mid(2, 3);
    aberto = codigo == "065" || codigo == "090" || codigo == "123" || codigo == "124";
    return 0;
}

uint16_t ECF_Schalter_V3::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Schalter_V3::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaSchalter& b) { return b.ecfReducaoZ(OperadorSch); });
}

uint16_t ECF_Schalter_V3::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (chame([](BibliotecaSchalter& b) { return b.ecfLeituraX(OperadorSch); }) == 0) return 0;
    MostreDialogoMensagem(QString(), MensagemErro(UltimoResultadoDLL), mtInformation, 0, mrOk, mbOK);
    return 12;
}

uint16_t ECF_Schalter_V3::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    return AbrePorta(porta) ? 0 : 10;
}

uint16_t ECF_Schalter_V3::NumeroSerie(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = status([](BibliotecaSchalter& b) { return b.ecfStatusEquipo(); }, true);
    // A serial number not read is no empty serial number.
    if (!t || t->size() < 38) return 12;
    r = t->mid(29, 9);
    return 0;
}

uint16_t ECF_Schalter_V3::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (variavel == "00") {
        const std::optional<QString> t = status([](BibliotecaSchalter& b) { return b.ecfStatusEquipo(); }, false);
        if (!t) {
            MostreErro(QStringLiteral("Erro: ") + MensagemErro(UltimoResultadoDLL));
            return 12;
        }
        if (t->size() < 38) return 12;
        r = t->mid(29, 9);
        MostreDialogoMensagem(QString(), QStringLiteral("Número de Série: ") + r, mtInformation, 0, mrOk, mbOK);
        return 0;
    }
    if (variavel != "DATA" && variavel != "HORA") return 0;
    const std::optional<QString> t = statusCupom(true);
    if (!t || t->size() < 25) return 12;
    if (variavel == "DATA") {
        const QDate d = QDate::fromString(AjusteData(t->mid(17, 8)), "dd/MM/yyyy");
        if (!d.isValid()) return 12;
        r = d.toString("dd/MM/yyyy");
        return 0;
    }
    const QString h = t->mid(11, 6);
    if (!CampoNumero(h, 1, 6)) return 12;
    r = h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2);
    return 0;
}

uint16_t ECF_Schalter_V3::GrandeTotal(Valor& total) {
    total = {};
    const std::optional<QString> t = statusCupom(false);
    // The total fills characters 47 to 67, aligned to the right: a shorter answer was cut.
    const std::optional<QString> campo = t ? Campo(*t, 47, 21) : std::nullopt;
    const std::optional<Valor> v = campo && !campo->endsWith(' ') ? ValorDoTexto(*campo) : std::nullopt;
    if (!v || v->bruto() < 0) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Schalter_V3::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QDate de = QDate::fromString(AjusteData(inicial.trimmed()), "dd/MM/yyyy"), ate = QDate::fromString(AjusteData(final_.trimmed()), "dd/MM/yyyy");
    if (!de.isValid() || !ate.isValid()) return 12;
    return teste([&](BibliotecaSchalter& b) { return b.ecfLeitMemFisc(1, de.toString("ddMMyy"), ate.toString("ddMMyy"), 0, 0, QString()); });
}

uint16_t ECF_Schalter_V3::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_, QChar,
                                                      QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!inteiroSch(inicial.trimmed()) || !inteiroSch(final_.trimmed())) return 12;
    return teste([&](BibliotecaSchalter& b) {
        return b.ecfLeitMemFisc(1, QString(), QString(), inicial.trimmed().toInt(), final_.trimmed().toInt(), QString());
    });
}

uint16_t ECF_Schalter_V3::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                                         QString& r, QStringList&) {
    return LeituraMemoriaFiscalData(porta, inicial, final_, tipo, r);
}

uint16_t ECF_Schalter_V3::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                            QChar tipo, QString& r, QStringList&) {
    return LeituraMemoriaFiscalReducao(porta, inicial, final_, tipo, r);
}

// --- Reports, vouchers and the drawer -----------------------------------------------------------

uint16_t ECF_Schalter_V3::RelatorioGerencial(uint16_t, const QString&, QString& r) {
    r.clear();
    MostreMensagem(QStringLiteral("(SCHALTER) Função \"Relatorio_Gerencial\" não implementada na SCHALTER. Entre contato com a Pemu Sistemas."));
    return 0;
}

uint16_t ECF_Schalter_V3::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaSchalter& b) { return b.ecfFimTrans(OperadorSch); });
}

uint16_t ECF_Schalter_V3::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    const QStringList todas = driverecf::LinhasNaLargura(copiasSch(linhas, qMax(n, 1)), 40);
    if (chame([](BibliotecaSchalter& b) { return b.ecfLXGerencial(OperadorSch); }) != 0) {
        MostreErro(QStringLiteral("SCHALTER: Erro ao abrir Leitura X para relatório gerencial!\r") + MensagemErro(UltimoResultadoDLL));
        return 12;
    }
    for (const QString& linha : todas) {
        const QString texto = semTotal(linha);
        if (tente(6, 300, [&](BibliotecaSchalter& b) { return b.ecfImpLinha(texto); }) != 0) {
            MostreErro(MensagemErro(UltimoResultadoDLL));
            return 12;
        }
        QCoreApplication::processEvents();
    }
    return teste([](BibliotecaSchalter& b) { return b.ecfFimTrans(OperadorSch); });
}

uint16_t ECF_Schalter_V3::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int coo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> valor = CampoValor(UltimoValorPagamento, 2, 9);
    if (!valor) return 12;
    return teste([&](BibliotecaSchalter& b) {
        return b.ecfInicCNFVinculado(QString::number(coo), QString::number(IndiceUltimoPagamento), *valor);
    });
}

uint16_t ECF_Schalter_V3::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString t = semTotal(texto);
    if (tente(11, 500, [&](BibliotecaSchalter& b) { return b.ecfImpLinha(t); }) == 0) return 0;
    MostreErro(MensagemErro(UltimoResultadoDLL));
    return 12;
}

uint16_t ECF_Schalter_V3::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (tente(11, 400, [](BibliotecaSchalter& b) { return b.ecfFimTrans(OperadorSch); }) == 0) return 0;
    MostreErro(MensagemErro(UltimoResultadoDLL));
    return 12;
}

uint16_t ECF_Schalter_V3::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                                      int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() >= 101) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasSch(linhas, qMax(n, 1));
    QString ignorado;
    if (const uint16_t resultado = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, ignorado); resultado != 0) return resultado;
    for (const QString& linha : todas) {
        if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, linha, ignorado); resultado != 0) return resultado;
        QCoreApplication::processEvents();
    }
    camada::Pausa(100);
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

void ECF_Schalter_V3::AcionaGaveta(uint16_t porta) {
    if (porta == 0) return;
    tente(4, 100, [](BibliotecaSchalter& b) { return b.ecfAbreGaveta(); });
}
