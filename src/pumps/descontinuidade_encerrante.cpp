#include "pumps/descontinuidade_encerrante.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"

#include <QDateTime>

namespace {

// A postponed declaration comes back after these minutes.
constexpr qint64 MinutosAdiamento = 5;

const QString NomeTravaDescontinuidade = QStringLiteral("DESCENC");

QString arquivoDonoDescontinuidade() { return caminho(frmMain().PastaDados, QStringLiteral("DESCENC.OWN")); }

}  // namespace

QString ArquivoLogDescontinuidade() {
    return caminho(frmMain().PastaLog,
                   QStringLiteral("DENC ") + relogio().agora().toString(QStringLiteral("MM-yyyy")) + QStringLiteral(".LOG"));
}

void DescontinuidadeEncerrante::registre(const QString& texto) const {
    const EstadoMain& e = frmMain();
    anexeLinha(ArquivoLogDescontinuidade(), '(' + ReturnDataAtual() + ' ' + ReturnHoraAtual() + QStringLiteral(" v") +
                                                e.VersaoSistema + QStringLiteral(" ECF ") + e.NumeroSerieECF + QStringLiteral(") ") +
                                                texto);
}

bool DescontinuidadeEncerrante::Prepare(const QStringList& bicos, const QStringList& ids, const QString& bicosDoTurno) {
    entradas.clear();
    bool doTurno = bicosDoTurno.isEmpty();
    for (int i = 0; i < bicos.size(); ++i) {
        if (bicosDoTurno.contains(DelimitadorCampos + bicos[i] + DelimitadorCampos)) doTurno = true;
        entradas.push_back({bicos[i], ids.value(i).toInt(), {}, {}, {}, {}, false});
    }
    return doTurno && !entradas.empty();
}

bool DescontinuidadeEncerrante::FormShow() {
    std::vector<Entrada> lidas;
    QStringList numeros;
    for (const Entrada& e : entradas) {
        numeros << e.bico;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryAUT(q, t);
        q->definaSQL(QStringLiteral("select DATA, HORA, ENCERRANTE_INICIAL, VALOR, VOLUME, ENCERRANTE from ABASTECIMENTOS "
                                    "where INDEXFIELD = :ID"));
        q->parametro(QStringLiteral("ID"), e.id);
        if (!q->abra() || q->eof()) continue;
        Entrada l = e;
        const Valor volume = q->campo(QStringLiteral("VOLUME")).valor();
        l.volume = ValorToTexto3Dec(volume);
        l.volumeNegativo = volume < Valor();
        l.encerrante = ValorToTextoMilhar(3, q->campo(QStringLiteral("ENCERRANTE")).valor());
        l.encerranteInicial = ValorToTextoMilhar(3, q->campo(QStringLiteral("ENCERRANTE_INICIAL")).valor());
        l.valor = ValorToTexto(q->campo(QStringLiteral("VALOR")).valor());
        l.anterior = q->campo(QStringLiteral("ENCERRANTE_INICIAL")).valor();
        l.posterior = q->campo(QStringLiteral("ENCERRANTE")).valor();
        l.diferenca = volume;
        l.dia = q->campo(QStringLiteral("DATA")).inteiro();
        l.minutos = q->campo(QStringLiteral("HORA")).inteiro();
        lidas.push_back(l);
    }
    entradas = lidas;
    cursor = 0;
    if (entradas.empty()) {
        MostreErro(QStringLiteral("Erro ao ler informações dos bicos que necessitam tratamento de descontinuidade!\rEntre em "
                                  "contato imediatamente com a PEMU Sistemas!"));
        Feche(2);
        return false;
    }
    const QString primeiro =
        numeros.size() == 1
            ? QStringLiteral("O sistema identificou a descontinuidade de encerrante do bico de abastecimento número ")
            : QStringLiteral("O sistema identificou a descontinuidade de encerrante dos bicos de abastecimentos números ");
    Mensagem = UpperCaseAcentuado(primeiro + numeros.join(QStringLiteral(", ")) +
                                  QStringLiteral(", ou seja, o encerrante inicial do último abastecimento capturado é "
                                                 "diferente do encerrante final do abastecimento anterior.")) +
               QStringLiteral("\r \r") +
               UpperCaseAcentuado(QStringLiteral("Esta descontinuidade pode ter ocorrido por manutenção realizada na bomba "
                                                 "ou pela falta de comunicação momentânea do concentrador de "
                                                 "abastecimentos com as mesmas.")) +
               QStringLiteral("\r \r") +
               UpperCaseAcentuado(QStringLiteral("Para voltarmos a operação normal, você precisa especificar corretamente "
                                                 "o que ocorreu.")) +
               QStringLiteral("\r \r*** EM CASO DE DÚVIDAS, AVISE AO GERENTE RESPONSÁVEL ANTES DE AVANÇAR!");
    registre(QStringLiteral("MENSAGEM EXIBIDA AO OPERADOR: \r") + Mensagem);
    return true;
}

bool DescontinuidadeEncerrante::CodigoExit(const QString& codigo) {
    NomeOperador.clear();
    indiceOperador = codigoPemuOperador = 0;
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigo(f, TextoToInteiro(codigo))) return false;
    NomeOperador = f.leia<"NOME">().trimmed();
    indiceOperador = f.leia<"INDEXFIELD">();
    codigoPemuOperador = f.leia<"CODIGOPEMU">();
    return true;
}

void DescontinuidadeEncerrante::Avance(const QString& senha, Motivo motivo) {
    EstadoMain& e = frmMain();
    if (pagina == 0) {
        if (indiceOperador <= 0) {
            MostreErro(QStringLiteral("Identifique-se através de seu código!"));
            return;
        }
        if (!ConfiraSenhaFuncionario(indiceOperador, senha)) {
            MostreInformacao(QStringLiteral("Senha de acesso incorreta!"));
            return;
        }
        if (!e.TravarArquivoControle(NomeTravaDescontinuidade)) {
            QStringList dono;
            CarregueArquivoTexto(arquivoDonoDescontinuidade(), dono);
            MostreErro(QStringLiteral("ATENÇÃO\r\r") + dono.value(0));
            Feche(2);
            return;
        }
        travado = true;
        SaveFileFromStringList(arquivoDonoDescontinuidade(),
                               {NomeOperador + QStringLiteral(" ESTÁ REALIZANDO O REGISTRO DE DESCONTINUIDADE DE "
                                                              "ENCERRANTES NA MAQUINA \"") +
                                e.NomeMaquina.toUpper() + QStringLiteral("\" DESTE ") + ReturnDataAtual() +
                                QStringLiteral(" AS ") + ReturnHoraAtual() +
                                QStringLiteral(". AGUARDE ATÉ QUE O PROCESSO SEJA CONCLUÍDO.")});
        pagina = 1;
        mostreProximo();
        return;
    }
    if (cursor >= entradas.size()) return;
    if (motivo == ManutencaoComTroca) {
        ++cursor;
        mostreProximo();
        return;
    }
    const Entrada ent = entradas[cursor];
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Um abastecimento com o volume de ") + ent.volume + QStringLiteral(" no valor de ") +
                                  ent.valor + QStringLiteral(" será gerado no bico ") + ent.bico +
                                  QStringLiteral(" com status de PENDENTE, \rpara que você registre sua venda ou "
                                                 "aferição.\r\rCONFIRMA?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("update ABASTECIMENTOS set ORIGEM = 7, CODIGO_VENDEDOR = :VENDEDOR where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("VENDEDOR"), codigoPemuOperador);
    q->parametro(QStringLiteral("ID"), ent.id);
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() < 1) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rErro SQL ao transformar descontinuidade de encerrante em abastecimento! "
                                      "Entre em contato com a \rPEMU Sistemas para maiores informações."));
        return;
    }
    registre(QStringLiteral("OPERADOR(A) \"") + NomeOperador +
             QStringLiteral("\" REGISTROU A DESCONTINUIDADE COMO ABASTECIMENTO REALIZADO DURANTE PROBLEMA DE COMUNICACAO "
                            "COM O"));
    registre(QStringLiteral("CONCENTRADOR DAS BOMBAS. O SEGUINTE ABASTECIMENTO FOI GERADO E COLOCADO NA LISTA COMO PENDENTE:"));
    registre(QStringLiteral("BICO   : ") + ent.bico);
    registre(QStringLiteral("VOLUME : ") + ent.volume);
    registre(QStringLiteral("VALOR  : ") + ent.valor);
    registre(QStringLiteral(" "));
    entradas.erase(entradas.begin() + qsizetype(cursor));
    mostreProximo();
}

void DescontinuidadeEncerrante::mostreProximo() {
    if (entradas.empty()) {
        Feche(1);
        return;
    }
    while (cursor < entradas.size() && entradas[cursor].volumeNegativo) ++cursor;
    if (cursor < entradas.size()) {
        if (cursor > 0)
            MostreInformacao(QStringLiteral("Por favor, informe o motivo da descontinuidade do encerrante para o bico de "
                                            "abastecimento número ") +
                             entradas[cursor].bico + '.');
        return;
    }
    // Every nozzle left goes to the maintenance register.
    if (registroManutencao) registroManutencao();
    else MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Manutenção de bombas")));
    registre(QStringLiteral("OPERADOR(A) \"") + NomeOperador +
             QStringLiteral("\" IDENTIFICOU A DESCONTINUIDADE COMO QUEBRA DE CONTINUIDADE DO ENCERRANTE."));
    registre(QStringLiteral("TELA DE REGISTRO DAS INFORMAÇÕES DA DESCONTINUIDADE ABERTA PARA PREENCHIMENTO."));
    registre(QStringLiteral(" "));
    if (definaProximoAviso) definaProximoAviso(0);
    Feche(1);
}

void DescontinuidadeEncerrante::Postergue(const QString& senha) {
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("O registro da descontinuidade deve ser feito o mais rápido possível para que "
                                             "os bicos \ronde o problema foi identificado sejam liberados para "
                                             "abastecimento!\r\rDeseja realmente postergar o registro da descontinuidade?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    if (indiceOperador <= 0) {
        MostreErro(QStringLiteral("Para postergar este registro, identifique-se através de seu código!"));
        return;
    }
    if (!ConfiraSenhaFuncionario(indiceOperador, senha)) {
        MostreInformacao(QStringLiteral("SENHA INCORRETA!\rPara postergar este registro, informe sua senha de acesso "
                                        "corretamente!"));
        return;
    }
    // Postponed only once the operator is known: a refused postponement leaves the reminder as it was.
    if (definaProximoAviso) definaProximoAviso(relogio().milissegundos() + MinutosAdiamento * 60 * 1000);
    const QString aviso =
        QStringLiteral("Você será alertado novamente dentro de 5 minutos sobre esta pendência!\rEm qualquer momento, "
                       "desejando registrar a descontinuidade, posicione o cursor em cima do \rabastecimento com valor "
                       "\"********\" e tecle ENTER para acessar esta tela.\r\rLEMBRE-SE: O(s) bico(s) de abastecimento "
                       "onde a descontinuidade de encerrante foi(ram) identificada(s)\rficará(ão) BLOQUEADO(s) até que o "
                       "processo de identificação deste problema seja realizado!");
    // The operator must read it: Ok answers only after 15 seconds.
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - Descontinuidade de encerrante"), aviso, bdOk, mrOk, 15, 0,
                                     0);
    registre(QStringLiteral("OPERADOR(A) \"") + NomeOperador +
             QStringLiteral("\" POSTERGOU O REGISTRO DA DESCONTINUIDADE DE ENCERRANTES."));
    registre(QStringLiteral("MENSAGEM INFORMATIVA EXIBIDA:\r") + aviso);
    Feche(2);
}

bool DescontinuidadeEncerrante::AvisoDevido(qint64 proximo) { return relogio().milissegundos() >= proximo; }

void DescontinuidadeEncerrante::Feche(int r) {
    resultado = r;
    if (travado) {
        frmMain().LiberarArquivoControle(NomeTravaDescontinuidade);
        travado = false;
    }
    TBDAut::instancia().RegistrarAlteracao();
}
