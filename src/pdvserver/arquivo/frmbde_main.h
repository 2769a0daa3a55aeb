#pragma once
// The window of the file-based PDV server, shown in the main form's work area in place of the sales
// menus: the machine, the start, the request folder, the last request, the count and the grid of
// the last 100 requests served. The serving itself is ServidorArquivoPDV; the till's side of the
// requests is cliente_arquivo.h, reached here under the names the program's other parts use.
#include "pdvserver/arquivo/servidor_arquivo.h"

#include <QWidget>

class QLabel;
class QTableWidget;

class TfrmBDE_Main final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmBDE_Main";

    // Makes this machine the server and shows the window in the area; nullptr when another
    // machine holds the server's lock.
    static TfrmBDE_Main* InicieServidor(QWidget* area);
    static TfrmBDE_Main* instancia();

    static bool EnvieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& respostas,
                                       bool comProgresso, const QStringList& linhas = {});
    static bool ServidorAtivo();
    static bool SoliciteDesligamento();
    static QString RetorneMaquinaServidor();

    ServidorArquivoPDV& servidor() { return servidor_; }
    QTableWidget* grade() const { return grade_; }

    ~TfrmBDE_Main() override;

signals:
    // A known till asked the server to end.
    void desligamentoPedido();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit TfrmBDE_Main(QWidget* pai);
    void atualize();

    ServidorArquivoPDV servidor_;
    QLabel *lServidor_ = nullptr, *lInicio_ = nullptr, *lProcessando_ = nullptr, *lAtendidas_ = nullptr,
           *lLocal_ = nullptr, *lUltima_ = nullptr;
    QTableWidget* grade_ = nullptr;
};
